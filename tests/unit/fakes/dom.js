'use strict';
// A small DOM: elements with ids, classes, attributes, styles and listeners, an HTML parser
// good enough for the page and the screens' markup, and simple CSS selectors.
// Layout is not computed: a test sets `el.box = {w, h, pad: [l, r, t, b]}` where it needs sizes.

const VOID = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'source', 'track', 'wbr']);
const RAW = new Set(['script', 'style']);

class EventTarget {
  constructor() { this._ls = {}; }
  addEventListener(type, fn, opts) {
    (this._ls[type] = this._ls[type] || []).push({ fn, once: !!(opts && opts.once), capture: opts === true || !!(opts && opts.capture) });
  }
  removeEventListener(type, fn) {
    const l = this._ls[type];
    if (l) this._ls[type] = l.filter((e) => e.fn !== fn);
  }
  listeners(type) { return (this._ls[type] || []).map((e) => e.fn); }
  dispatchEvent(ev) {
    if (!ev.target) ev.target = this;
    ev.currentTarget = this;
    const l = (this._ls[ev.type] || []).slice();
    for (const e of l) {
      if (e.once) this.removeEventListener(ev.type, e.fn);
      e.fn.call(this, ev);
    }
    const on = this['on' + ev.type];
    if (typeof on === 'function') on.call(this, ev);
    // bubbling goes on from the document to its window, as in a browser
    const up = this.parentNode || (this.nodeType === 9 ? this.defaultView : null);
    if (ev.bubbles && !ev._stop && up) up.dispatchEvent(ev);
    return !ev.defaultPrevented;
  }
}

class Event {
  constructor(type, init) {
    Object.assign(this, init || {});
    this.type = type;
    this.defaultPrevented = false;
  }
  preventDefault() { this.defaultPrevented = true; }
  stopPropagation() { this._stop = true; }
  stopImmediatePropagation() { this._stop = true; }
}

class ClassList {
  constructor(el) { this.el = el; }
  _get() { return (this.el.getAttribute('class') || '').split(/\s+/).filter(Boolean); }
  _set(a) { this.el.setAttribute('class', a.join(' ')); }
  contains(c) { return this._get().includes(c); }
  add(...cs) { const a = this._get(); for (const c of cs) if (!a.includes(c)) a.push(c); this._set(a); }
  remove(...cs) { this._set(this._get().filter((c) => !cs.includes(c))); }
  toggle(c, force) {
    const has = this.contains(c);
    const want = force === undefined ? !has : !!force;
    if (want && !has) this.add(c);
    if (!want && has) this.remove(c);
    return want;
  }
  get length() { return this._get().length; }
  item(i) { return this._get()[i] || null; }
  toString() { return this._get().join(' '); }
}

function cssName(p) { return p.replace(/[A-Z]/g, (m) => '-' + m.toLowerCase()); }
function makeStyle() {
  const vals = {};
  const target = {
    setProperty(k, v) { vals[k] = String(v); },
    getPropertyValue(k) { return vals[k] || ''; },
    removeProperty(k) { delete vals[k]; },
  };
  return new Proxy(target, {
    get(t, p) {
      if (p in t) return t[p];
      if (p === 'cssText') return Object.entries(vals).map(([k, v]) => k + ':' + v).join(';');
      return typeof p === 'string' ? vals[cssName(p)] || '' : undefined;
    },
    set(t, p, v) {
      if (p === 'cssText') {
        for (const k of Object.keys(vals)) delete vals[k];
        for (const part of String(v).split(';')) {
          const i = part.indexOf(':');
          if (i > 0) vals[part.slice(0, i).trim()] = part.slice(i + 1).trim();
        }
      } else vals[cssName(p)] = v === null || v === undefined ? '' : String(v);
      return true;
    },
  });
}

class Node extends EventTarget {
  constructor(doc) { super(); this.ownerDocument = doc; this.parentNode = null; this.childNodes = []; }
  get parentElement() { return this.parentNode && this.parentNode.nodeType === 1 ? this.parentNode : null; }
  appendChild(n) {
    if (n.nodeType === 11) { for (const c of n.childNodes.slice()) this.appendChild(c); return n; }
    if (n.parentNode) n.parentNode.removeChild(n);
    n.parentNode = this;
    this.childNodes.push(n);
    return n;
  }
  append(...ns) { for (const n of ns) this.appendChild(typeof n === 'string' ? this.ownerDocument.createTextNode(n) : n); }
  prepend(...ns) { for (const n of ns.reverse()) this.insertBefore(typeof n === 'string' ? this.ownerDocument.createTextNode(n) : n, this.firstChild); }
  insertBefore(n, ref) {
    if (!ref) return this.appendChild(n);
    if (n.parentNode) n.parentNode.removeChild(n);
    const i = this.childNodes.indexOf(ref);
    n.parentNode = this;
    this.childNodes.splice(i < 0 ? this.childNodes.length : i, 0, n);
    return n;
  }
  removeChild(n) {
    const i = this.childNodes.indexOf(n);
    if (i >= 0) this.childNodes.splice(i, 1);
    n.parentNode = null;
    return n;
  }
  remove() { if (this.parentNode) this.parentNode.removeChild(this); }
  contains(n) { for (; n; n = n.parentNode) if (n === this) return true; return false; }
  get firstChild() { return this.childNodes[0] || null; }
  get lastChild() { return this.childNodes[this.childNodes.length - 1] || null; }
  get textContent() { return this.childNodes.map((c) => c.textContent).join(''); }
  set textContent(v) {
    for (const c of this.childNodes) c.parentNode = null;
    this.childNodes = [];
    if (v !== '' && v !== null && v !== undefined) this.appendChild(this.ownerDocument.createTextNode(String(v)));
  }
}

class Text extends Node {
  constructor(doc, data) { super(doc); this.nodeType = 3; this.nodeName = '#text'; this.data = data; }
  get nodeValue() { return this.data; }
  set nodeValue(v) { this.data = String(v); }
  get textContent() { return this.data; }
  set textContent(v) { this.data = String(v); }
}

class Element extends Node {
  constructor(doc, tag) {
    super(doc);
    this.nodeType = 1;
    this.tagName = tag.toUpperCase();
    this.nodeName = this.tagName;
    this.localName = tag.toLowerCase();
    this.attrs = {};
    this.style = makeStyle();
    this.classList = new ClassList(this);
    this.dataset = new Proxy({}, {
      get: (t, p) => (typeof p === 'string' ? this.getAttribute('data-' + cssName(p)) ?? undefined : undefined),
      set: (t, p, v) => { this.setAttribute('data-' + cssName(p), v); return true; },
    });
    // box: {w, h, x, y, pad: [l, r, t, b]} set by tests that need sizes.
    this.box = null;
  }
  get id() { return this.attrs.id || ''; }
  set id(v) { this.attrs.id = String(v); }
  get className() { return this.attrs.class || ''; }
  set className(v) { this.attrs.class = String(v); }
  getAttribute(k) { return k in this.attrs ? this.attrs[k] : null; }
  setAttribute(k, v) { this.attrs[k] = String(v); }
  removeAttribute(k) { delete this.attrs[k]; }
  hasAttribute(k) { return k in this.attrs; }
  toggleAttribute(k, f) { const on = f === undefined ? !this.hasAttribute(k) : f; if (on) this.setAttribute(k, ''); else this.removeAttribute(k); return on; }
  get children() { return this.childNodes.filter((c) => c.nodeType === 1); }
  get firstElementChild() { return this.children[0] || null; }
  get lastElementChild() { const c = this.children; return c[c.length - 1] || null; }
  get childElementCount() { return this.children.length; }
  get innerHTML() { return this.childNodes.map(serialize).join(''); }
  set innerHTML(html) {
    for (const c of this.childNodes) c.parentNode = null;
    this.childNodes = [];
    parseInto(this.ownerDocument, this, String(html));
  }
  get outerHTML() { return serialize(this); }
  insertAdjacentHTML(pos, html) {
    const frag = this.ownerDocument.createDocumentFragment();
    parseInto(this.ownerDocument, frag, html);
    if (pos === 'beforeend') this.appendChild(frag);
    else if (pos === 'afterbegin') this.prepend(...frag.childNodes.slice());
    else if (pos === 'beforebegin') for (const c of frag.childNodes.slice()) this.parentNode.insertBefore(c, this);
    else if (pos === 'afterend') { const next = this.nextSibling; for (const c of frag.childNodes.slice()) this.parentNode.insertBefore(c, next); }
  }
  get nextSibling() { const p = this.parentNode; if (!p) return null; return p.childNodes[p.childNodes.indexOf(this) + 1] || null; }
  get nextElementSibling() { const p = this.parentNode; if (!p) return null; const c = p.children; return c[c.indexOf(this) + 1] || null; }
  get previousElementSibling() { const p = this.parentNode; if (!p) return null; const c = p.children; return c[c.indexOf(this) - 1] || null; }
  querySelectorAll(sel) { return queryAll(this, sel); }
  querySelector(sel) { return queryAll(this, sel, true)[0] || null; }
  getElementsByTagName(t) { return queryAll(this, t); }
  getElementsByClassName(c) { return queryAll(this, '.' + c.trim().split(/\s+/).join('.')); }
  matches(sel) { return parseSelector(sel).some((chain) => matchChain(this, chain)); }
  closest(sel) { for (let e = this; e && e.nodeType === 1; e = e.parentNode) if (e.matches(sel)) return e; return null; }
  get clientWidth() { return this.box ? this.box.w : 0; }
  get clientHeight() { return this.box ? this.box.h : 0; }
  get offsetWidth() { return this.clientWidth; }
  get offsetHeight() { return this.clientHeight; }
  getBoundingClientRect() {
    const b = this.box || { w: 0, h: 0 };
    const x = b.x || 0, y = b.y || 0;
    return { x, y, left: x, top: y, width: b.w, height: b.h, right: x + b.w, bottom: y + b.h };
  }
  focus() { this.ownerDocument.activeElement = this; }
  blur() {}
  click() { this.dispatchEvent(new Event('click', { bubbles: true })); }
  scrollIntoView() {}
  setPointerCapture() {}
  releasePointerCapture() {}
  hasPointerCapture() { return false; }
  requestFullscreen() { return Promise.reject(new Error('no full screen here')); }
}

class Fragment extends Node {
  constructor(doc) { super(doc); this.nodeType = 11; }
  querySelectorAll(sel) { return queryAll(this, sel); }
  querySelector(sel) { return queryAll(this, sel, true)[0] || null; }
  get children() { return this.childNodes.filter((c) => c.nodeType === 1); }
}

function escText(s) { return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;'); }
function serialize(n) {
  if (n.nodeType === 3) return n.parentNode && RAW.has(n.parentNode.localName) ? n.data : escText(n.data);
  const attrs = Object.entries(n.attrs).map(([k, v]) => (v === '' ? ' ' + k : ` ${k}="${v.replace(/"/g, '&quot;')}"`)).join('');
  if (VOID.has(n.localName)) return `<${n.localName}${attrs}>`;
  return `<${n.localName}${attrs}>${n.childNodes.map(serialize).join('')}</${n.localName}>`;
}

const ENT = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: '\u00a0', times: '\u00d7', middot: '\u00b7', hellip: '\u2026', copy: '\u00a9' };
function decode(s) {
  return s.replace(/&(#x[0-9a-f]+|#\d+|[a-z]+);/gi, (m, e) => {
    if (e[0] === '#') return String.fromCodePoint(e[1] === 'x' || e[1] === 'X' ? parseInt(e.slice(2), 16) : parseInt(e.slice(1), 10));
    return ENT[e.toLowerCase()] ?? m;
  });
}

// Parses markup into `parent`. Tolerant: unknown closing tags are ignored, unclosed ones end with their parent.
function parseInto(doc, parent, html) {
  const stack = [parent];
  const top = () => stack[stack.length - 1];
  let i = 0;
  while (i < html.length) {
    const lt = html.indexOf('<', i);
    if (lt < 0) { addText(html.slice(i)); break; }
    if (lt > i) addText(html.slice(i, lt));
    if (html.startsWith('<!--', lt)) { const e = html.indexOf('-->', lt + 4); i = e < 0 ? html.length : e + 3; continue; }
    if (html[lt + 1] === '!' || html[lt + 1] === '?') { const e = html.indexOf('>', lt); i = e < 0 ? html.length : e + 1; continue; }
    if (html[lt + 1] === '/') {
      const e = html.indexOf('>', lt);
      const name = html.slice(lt + 2, e < 0 ? html.length : e).trim().toLowerCase();
      for (let k = stack.length - 1; k > 0; k--) if (stack[k].localName === name) { stack.length = k; break; }
      i = e < 0 ? html.length : e + 1;
      continue;
    }
    const m = /^<([a-zA-Z][\w-]*)/.exec(html.slice(lt));
    if (!m) { addText('<'); i = lt + 1; continue; }
    const el = doc.createElement(m[1]);
    let j = lt + m[0].length;
    // attributes
    const attrRe = /\s*([^\s=>/]+)(?:\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))?|\s*(\/?)>/y;
    let selfClose = false;
    for (;;) {
      attrRe.lastIndex = j;
      const a = attrRe.exec(html);
      if (!a) { j = html.length; break; }
      j = attrRe.lastIndex;
      if (a[0].trim().endsWith('>') && a[1] === undefined) { selfClose = a[3] === '/'; break; }
      if (a[1] === '/') continue;
      let v = a[2] === undefined ? '' : a[2];
      if (v[0] === '"' || v[0] === "'") v = v.slice(1, -1);
      el.attrs[a[1].toLowerCase()] = decode(v);
    }
    top().appendChild(el);
    i = j;
    if (RAW.has(el.localName)) {
      const end = html.toLowerCase().indexOf('</' + el.localName, i);
      const body = html.slice(i, end < 0 ? html.length : end);
      if (body) el.appendChild(doc.createTextNode(body));
      const e = end < 0 ? html.length : html.indexOf('>', end);
      i = e < 0 ? html.length : e + 1;
      continue;
    }
    if (!selfClose && !VOID.has(el.localName)) stack.push(el);
  }
  function addText(t) { if (t) top().appendChild(doc.createTextNode(decode(t))); }
}

// Selectors: lists of compound selectors (tag, #id, .class, [attr], [attr=v], :not(x) of one simple
// part) joined by descendant (space) or child (>) combinators.
function parseSelector(sel) {
  return sel.split(',').map((s) => {
    const chain = [];
    const toks = s.trim().replace(/\s*>\s*/g, ' > ').split(/\s+/);
    let comb = ' ';
    for (const t of toks) {
      if (t === '>') { comb = '>'; continue; }
      chain.push({ comb, parts: parseCompound(t) });
      comb = ' ';
    }
    return chain;
  });
}
function parseCompound(t) {
  const parts = [];
  const re = /(:not\(([^)]*)\))|([#.]?)([\w-]+|\*)|\[([\w-]+)(?:([~^$*|]?=)"?([^\]"]*)"?)?\]/g;
  let m;
  while ((m = re.exec(t))) {
    if (m[1]) parts.push({ not: parseCompound(m[2]) });
    else if (m[5]) parts.push({ attr: m[5], op: m[6], val: m[7] });
    else if (m[3] === '#') parts.push({ id: m[4] });
    else if (m[3] === '.') parts.push({ cls: m[4] });
    else if (m[4] !== '*') parts.push({ tag: m[4].toUpperCase() });
  }
  return parts;
}
function matchParts(el, parts) {
  for (const p of parts) {
    if (p.not) { if (matchParts(el, p.not)) return false; continue; }
    if (p.tag && el.tagName !== p.tag) return false;
    if (p.id && el.id !== p.id) return false;
    if (p.cls && !el.classList.contains(p.cls)) return false;
    if (p.attr) {
      const v = el.getAttribute(p.attr);
      if (v === null) return false;
      if (p.op === '=' && v !== p.val) return false;
      if (p.op === '^=' && !v.startsWith(p.val)) return false;
      if (p.op === '$=' && !v.endsWith(p.val)) return false;
      if (p.op === '*=' && !v.includes(p.val)) return false;
      if (p.op === '~=' && !v.split(/\s+/).includes(p.val)) return false;
    }
  }
  return true;
}
function matchChain(el, chain, k = chain.length - 1) {
  if (!matchParts(el, chain[k].parts)) return false;
  if (k === 0) return true;
  if (chain[k].comb === '>') return !!el.parentElement && matchChain(el.parentElement, chain, k - 1);
  for (let p = el.parentElement; p; p = p.parentElement) if (matchChain(p, chain, k - 1)) return true;
  return false;
}
function queryAll(root, sel, first) {
  const chains = parseSelector(sel);
  const out = [];
  (function walk(n) {
    for (const c of n.childNodes) {
      if (c.nodeType !== 1) continue;
      if (chains.some((ch) => matchChain(c, ch))) { out.push(c); if (first) return true; }
      if (walk(c) && first) return true;
    }
    return false;
  })(root);
  return out;
}

class Document extends Node {
  constructor() {
    super(null);
    this.ownerDocument = this;
    this.nodeType = 9;
    this.readyState = 'complete';
    this.hidden = false;
    this.visibilityState = 'visible';
    this.fullscreenElement = null;
    this.activeElement = null;
    this.documentElement = this.createElement('html');
    this.appendChild(this.documentElement);
    this.head = this.createElement('head');
    this.body = this.createElement('body');
    this.documentElement.appendChild(this.head);
    this.documentElement.appendChild(this.body);
    this.fonts = {
      loads: [],
      ready: Promise.resolve(),
      load: (font, text) => { this.fonts.loads.push([font, text]); return Promise.resolve([]); },
      check: () => true,
    };
  }
  createElement(tag) {
    const el = new Element(this, tag);
    if (this.onCreate) this.onCreate(el);
    return el;
  }
  createElementNS(ns, tag) { return this.createElement(tag); }
  createTextNode(t) { return new Text(this, String(t)); }
  createDocumentFragment() { return new Fragment(this); }
  getElementById(id) { return queryAll(this, '#' + id, true)[0] || null; }
  querySelectorAll(sel) { return queryAll(this, sel); }
  querySelector(sel) { return queryAll(this, sel, true)[0] || null; }
  getElementsByTagName(t) { return queryAll(this, t); }
  getElementsByClassName(c) { return queryAll(this, '.' + c.trim().split(/\s+/).join('.')); }
  exitFullscreen() { return Promise.resolve(); }
  // Replaces html, head and body with the parsed page (scripts kept as elements, never run).
  loadHTML(html) {
    const frag = this.createDocumentFragment();
    parseInto(this, frag, html);
    const htmlEl = frag.querySelector('html');
    if (htmlEl) {
      this.childNodes = [];
      this.appendChild(htmlEl);
      this.documentElement = htmlEl;
      this.head = htmlEl.querySelector('head') || htmlEl.insertBefore(this.createElement('head'), htmlEl.firstChild);
      this.body = htmlEl.querySelector('body') || htmlEl.appendChild(this.createElement('body'));
    } else {
      this.body.append(...frag.childNodes.slice());
    }
  }
}

module.exports = { Document, Element, Text, Event, EventTarget, parseInto };

// Menus and screens: the shared screen frame (markup, selection, keyboard / controller / pointer
// navigation, toasts, full screen) and the screens of the game's flow from the title to the end.
(function () {
  'use strict';

  const $ = (id) => document.getElementById(id);
  const ui = $('ui');

  // ---- device tests, fixed at load ----
  const nv = window.navigator || {};
  const UA = String(nv.userAgent || '');
  const IS_ANDROID = /android/i.test(UA);
  const IS_IOS = /iphone|ipad|ipod/i.test(UA) || (nv.platform === 'MacIntel' && (nv.maxTouchPoints || 0) > 1);
  const IS_APP = IS_ANDROID && !!window.location && window.location.protocol === 'file:';
  const IS_MOBILE = IS_ANDROID || IS_IOS;

  // ---- timings (wall clock, ms) and small tuning ----
  const STORY_LINE_MS = 1800;
  const CARD_MS = 2100;
  const COUNT_MS = 1000;
  const COUNT_FROM = 9;
  const OVER_MS = 2600;
  const TOAST_MS = 1800;
  const CLEAR_GUARD_MS = 700;
  const TAP_GAP_MS = 600;
  const TAPS_TO_UNLOCK = 7;
  const FULL_GRACE_MS = 1500;
  const ROW_TOL = 4;            // px: centres closer than this share a row / count as level
  const LOW_WINDOW = 520;       // px high: the main menu turns into two columns
  const SECRET = 'LDRUDLRU';
  const SPEEDS = ['slow', 'normal', 'fast'];

  const HEART = ['.##.##.', '#o#####', '#######', '.#####.', '..###..', '...#...'];
  const HEART_PAL = { '#': '#ff4d6d', o: '#ffc2cd' };

  // ---- services of other scripts, reached at run time ----
  const svc = (name) => {
    const s = window[name];
    return s && typeof s === 'object' ? s : null;
  };
  const call = (name, fn, ...args) => {
    const s = svc(name);
    if (s && typeof s[fn] === 'function') return s[fn](...args);
    return undefined;
  };
  const has = (name, fn) => {
    const s = svc(name);
    return !!(s && typeof s[fn] === 'function');
  };
  const G = () => window.G || (window.GAME && window.GAME.G) || {};
  const snd = (name) => call('SND', 'play', name);
  const esc = (s) => String(s == null ? '' : s).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
  const now = () => (window.performance && performance.now ? performance.now() : Date.now());
  const tr = (s) => (typeof window.T === 'function' ? window.T(s) : s);
  // A bare number on a Persian screen: the translation leaves lone digits alone.
  const FA_DIGITS = '۰۱۲۳۴۵۶۷۸۹';
  const digits = (v) => {
    const s = String(v);
    return svc('LANG') && LANG.cur === 'fa' ? s.replace(/[0-9]/g, (d) => FA_DIGITS[d]) : s;
  };

  // ---- navigation record ----
  const nav = { btns: [], sel: 0, onAny: null, onLR: null };

  // Timers of the screen on display; dropped whenever the screen is replaced.
  let timers = [];
  function later(fn, ms) {
    const id = setTimeout(() => {
      timers = timers.filter((t) => t !== id);
      fn();
    }, ms);
    timers.push(id);
    return id;
  }
  function every(fn, ms) {
    const id = setInterval(fn, ms);
    timers.push(id);
    return id;
  }
  function stopTimer(id) {
    clearTimeout(id);
    clearInterval(id);
    timers = timers.filter((t) => t !== id);
  }
  function dropTimers() {
    for (const id of timers) {
      clearTimeout(id);
      clearInterval(id);
    }
    timers = [];
  }

  const isDisabled = (b) => !!b && (b.classList.contains('disabled') || b.hasAttribute('disabled'));

  // ---- the frame ----
  function el(markup) {
    dropTimers();
    if (!ui) return;
    ui.innerHTML = markup;
    try { call('LANG', 'dom', ui); } catch (e) { /* an untranslated screen still works */ }
    try { call('Input', 'fitGlyphs', ui); } catch (e) { /* badges keep their default size */ }
    nav.btns = Array.from(ui.querySelectorAll('.btn'));
    nav.sel = 0;
    nav.onAny = null;
    nav.onLR = null;
    mark(false);
    bindHover();
  }

  // Back to play: no screen, nothing to navigate.
  function clearUI() {
    dropTimers();
    if (ui) ui.innerHTML = '';
    nav.btns = [];
    nav.sel = 0;
    nav.onAny = null;
    nav.onLR = null;
  }

  function mark(scroll) {
    nav.btns.forEach((b, i) => b.classList.toggle('sel', i === nav.sel));
    const b = nav.btns[nav.sel];
    if (scroll && b && b.scrollIntoView) {
      try { b.scrollIntoView({ block: 'nearest', inline: 'nearest' }); } catch (e) { /* no scrolling here */ }
    }
  }

  function bindHover() {
    nav.btns.forEach((b, i) => {
      b.addEventListener('pointerenter', () => {
        if (nav.btns[i] !== b || isDisabled(b)) return;
        nav.sel = i;
        mark(false);
      });
    });
  }

  function on(selector, action) {
    const e = ui && ui.querySelector(selector);
    if (!e) return;
    e.addEventListener('click', (ev) => {
      if (isDisabled(e)) return;
      call('SND', 'unlock');
      snd('confirm');
      action(ev);
    });
  }

  function select(i) {
    if (!nav.btns.length) return;
    nav.sel = Math.max(0, Math.min(nav.btns.length - 1, i | 0));
    mark(true);
  }

  function centre(b) {
    const r = b.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }

  function laidOutAsGrid(menu) {
    let d = '';
    try { d = window.getComputedStyle(menu).display || ''; } catch (e) { d = ''; }
    if (d) return d === 'grid' || d === 'inline-grid';
    return menu.classList.contains('two') || window.innerHeight <= LOW_WINDOW;
  }

  // One step in the two-column main menu; -1 when the menu is a plain list.
  function gridMove(dx, dy) {
    const cur = nav.btns[nav.sel];
    if (!cur) return -1;
    const menu = cur.parentElement;
    if (!menu || !menu.classList.contains('tmenu') || !laidOutAsGrid(menu)) return -1;
    const c = centre(cur);
    const cands = [];
    nav.btns.forEach((b, i) => { if (i !== nav.sel) cands.push({ i, ...centre(b) }); });
    if (dx) {
      const row = cands.filter((o) => Math.abs(o.y - c.y) < ROW_TOL);
      if (!row.length) return nav.sel;
      const ahead = row.filter((o) => (o.x - c.x) * dx > ROW_TOL);
      if (ahead.length) {
        ahead.sort((a, b) => Math.abs(a.x - c.x) - Math.abs(b.x - c.x));
        return ahead[0].i;
      }
      row.sort((a, b) => Math.abs(b.x - c.x) - Math.abs(a.x - c.x));
      return row[0].i;
    }
    let pool = cands.filter((o) => (o.y - c.y) * dy > ROW_TOL);
    if (!pool.length) pool = cands;
    if (!pool.length) return -1;
    let near = Infinity;
    for (const o of pool) near = Math.min(near, o.y * dy);
    const row = pool.filter((o) => Math.abs(o.y * dy - near) < ROW_TOL);
    let best = row[0];
    for (const o of row) if (Math.abs(o.x - c.x) < Math.abs(best.x - c.x)) best = o;
    return best.i;
  }

  function touchWanted() {
    const p = G().touchPref;
    if (p === 'on') return true;
    if (p !== 'auto') return false;
    const I = svc('Input');
    return document.body.classList.contains('touchdev') || !!(I && I.usingTouch);
  }

  function touchUI(play, mode) {
    call('Input', 'showTouch', !!play && touchWanted(), mode || 'fight');
    UI.refreshTouch();
  }

  function refreshTouch() {
    const t = $('touch');
    const I = svc('Input');
    if (t) t.classList.toggle('pad', !!(I && I.padConnected && !I.editing));
  }

  const menuPressed = (a) => !!call('Input', 'menuPressed', a);
  const clickId = (id) => {
    const e = ui && ui.querySelector('#' + id);
    if (!e || isDisabled(e)) return false;
    e.click();
    return true;
  };

  // The once-per-step menu input.
  function tick() {
    const I = svc('Input');
    if (!I) return;
    if (UI.keyListenT > 0) {
      if (--UI.keyListenT <= 0 && I.keyListening) {
        I.keyListening = null;
        toast('NO KEY PRESSED');
        if (typeof UI.keyboard === 'function') UI.keyboard(UI._kbBack, UI._kbSel);
      }
      return;
    }
    if (UI.listenT > 0) {
      if (--UI.listenT <= 0 && I.listening) {
        I.listening = null;
        toast('NO BUTTON PRESSED');
        if (typeof UI.controller === 'function') UI.controller(UI._ctlBack, UI._ctlSel);
      } else if (I.menuKb && I.menuKb.back) {
        I.listening = null;
        UI.listenT = 0;
        if (typeof UI.controller === 'function') UI.controller(UI._ctlBack, UI._ctlSel);
      }
      return;
    }
    const a2 = $('a2hs');
    if (a2) {
      if (menuPressed('ok') || menuPressed('back')) {
        const x = a2.querySelector('[data-close], .close, button, .btn');
        if (x) x.click();
      }
      return;
    }
    if (nav.onAny && I.anyPressed()) {
      const fn = nav.onAny;
      nav.onAny = null;
      fn();
      return;
    }
    if (nav.btns.length && !(ui && ui.contains(nav.btns[0]))) nav.btns = [];
    if (!nav.btns.length) return;
    if (nav.sel >= nav.btns.length) nav.sel = nav.btns.length - 1;
    const cur = nav.btns[nav.sel];
    const l = menuPressed('left'), r = menuPressed('right');
    if (cur && nav.onLR && cur.classList.contains('lr')) {
      if (r) { nav.onLR(cur, 1); return; }
      if (l) { nav.onLR(cur, -1); return; }
    }
    const dn = menuPressed('down'), up = menuPressed('up');
    const dy = (dn ? 1 : 0) - (up ? 1 : 0);
    const dx = (r ? 1 : 0) - (l ? 1 : 0);
    if (dy || dx) {
      const to = dy ? gridMove(0, dy) : gridMove(dx, 0);
      if (to >= 0) {
        if (to !== nav.sel) {
          select(to);
          snd('select');
        }
      } else {
        const n = nav.btns.length;
        select((nav.sel + ((dy || dx) > 0 ? 1 : n - 1)) % n);
        snd('select');
      }
    }
    if (menuPressed('back') && (clickId('b-back') || clickId('b-res'))) return;
    if (menuPressed('ok')) {
      const b = nav.btns[nav.sel];
      if (b && !isDisabled(b) && ui.contains(b)) b.click();
    }
  }

  // ---- short messages ----
  let toastEl = null, toastT = 0;
  function toast(text) {
    if (!document.body) return;
    if (!toastEl || !toastEl.parentNode) {
      toastEl = document.createElement('div');
      toastEl.id = 'toast';
      toastEl.style.cssText = 'position:fixed;left:50%;bottom:12%;transform:translate(-50%,50%);' +
        'background:rgba(10,8,18,.94);border:3px solid #3b2d5c;color:#f2eefc;padding:.6em 1.2em;font-size:14px;' +
        'z-index:20;pointer-events:none;white-space:nowrap;opacity:0;transition:opacity .3s';
      document.body.appendChild(toastEl);
    }
    const fa = svc('LANG') && LANG.cur === 'fa';
    toastEl.style.fontFamily = fa ? 'Vazirmatn,VOQPixel,Tahoma,sans-serif' : 'VOQPixel,monospace';
    toastEl.style.direction = fa ? 'rtl' : 'ltr';
    toastEl.textContent = tr(String(text));
    toastEl.style.opacity = '1';
    clearTimeout(toastT);
    toastT = setTimeout(() => { if (toastEl) toastEl.style.opacity = '0'; }, TOAST_MS);
  }

  // ---- full screen ----
  const fsElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
  function askFull() {
    const d = document.documentElement;
    const req = d && (d.requestFullscreen || d.webkitRequestFullscreen);
    if (!req) return false;
    try {
      const p = req.call(d, { navigationUI: 'hide' });
      if (p && p.catch) p.catch(() => {});
    } catch (e) { /* refused */ }
    return true;
  }
  function lockLandscape() {
    try {
      const o = window.screen && screen.orientation;
      const p = o && o.lock && o.lock('landscape');
      if (p && p.catch) p.catch(() => {});
    } catch (e) { /* refused */ }
  }
  function leaveFull() {
    try {
      const f = document.exitFullscreen || document.webkitExitFullscreen;
      const p = f && f.call(document);
      if (p && p.catch) p.catch(() => {});
    } catch (e) { /* refused */ }
  }

  // Phones in the browser go back to full screen on every tap.
  function autoFull() {
    if (!IS_MOBILE || IS_APP || IS_IOS || fsElement()) return;
    askFull();
    lockLandscape();
  }

  // A computer in the browser gets one chance: the first mouse press or key (not Esc / F11).
  let fullChance = true;
  let fullAskedAt = -Infinity;
  function desktopFull(e) {
    if (!fullChance || !e) return;
    if (e.type === 'keydown') {
      const k = e.code || e.key;
      if (k === 'Escape' || k === 'F11' || e.key === 'Escape' || e.key === 'F11') return;
    } else if (e.pointerType !== 'mouse') return;
    fullChance = false;
    if (IS_MOBILE || IS_APP || window.VOQ_EXE || document.body.classList.contains('touchdev') || fsElement()) return;
    const d = document.documentElement;
    if (!d || !(d.requestFullscreen || d.webkitRequestFullscreen)) return;
    fullAskedAt = now();
    askFull();
  }

  function fullscreen() {
    if (now() - fullAskedAt < FULL_GRACE_MS) return;
    if (!fsElement()) {
      askFull();
      lockLandscape();
    } else leaveFull();
  }

  // ---- pictures ----
  function pixelSVG(rows, palette, cls) {
    const w = rows.reduce((m, r) => Math.max(m, r.length), 0), h = rows.length;
    const d = {};
    rows.forEach((r, y) => {
      for (let x = 0; x < r.length; x++) {
        const ch = r[x];
        if (Object.prototype.hasOwnProperty.call(palette, ch)) d[ch] = (d[ch] || '') + 'M' + x + ' ' + y + 'h1v1h-1z';
      }
    });
    const paths = Object.keys(d).map((ch) => '<path fill="' + palette[ch] + '" d="' + d[ch] + '"/>').join('');
    return '<svg class="' + (cls || '') + '" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ' + w + ' ' + h +
      '" shape-rendering="crispEdges" aria-hidden="true">' + paths + '</svg>';
  }

  // ---- screens ----
  const btn = (id, text, cls) => '<div class="btn' + (cls ? ' ' + cls : '') + '" id="' + id + '" role="button">' + text + '</div>';
  const stageWord = (i) => 'STAGE ' + ((i | 0) + 1);
  const diffRow = () => {
    const D = (window.GAME && GAME.DIFF) || {};
    return D[G().diff] || D.normal || { lives: 3, credits: 5 };
  };
  // A screen built by a later part of the menus, when it is there.
  const open = (name, ...args) => { if (typeof UI[name] === 'function') UI[name](...args); };

  let taps = 0, tapAt = -Infinity;
  let lastBonus = 0;

  function title() {
    const g = G();
    g.mode = 'title';
    touchUI(false);
    call('SND', 'ensureMusic');
    const dl = !!(window.DL && DL.show);
    const gold = !!g.endless && !g.endlessSeen;
    const list = [btn('b-new', 'START GAME')];
    if (g.endless) list.push(btn('b-run', 'ENDLESS RUN', gold ? 'gold' : ''));
    if (g.unlocked > 1) list.push(btn('b-sel', 'STAGE SELECT'));
    list.push(btn('b-help', 'HOW TO PLAY'), btn('b-set', 'SETTINGS'),
      btn('b-sup', pixelSVG(HEART, HEART_PAL, 'hrt') + 'SUPPORT THE GAME', 'sup nolang'));
    if (dl) list.push(btn('b-dl', 'DOWNLOAD'));
    if (!IS_MOBILE) list.push(btn('b-fs', 'FULLSCREEN'));
    el('<div class="screen tscreen" style="justify-content:flex-end;padding-bottom:0">' +
      '<div class="tlogo" style="position:absolute;left:30%;top:6%;width:40%;height:34%"></div>' +
      // positioned, so the buttons stay above the logo's tap area wherever they meet it
      '<div class="menu tmenu' + (list.length > 6 ? ' two' : '') + '" style="position:relative">' + list.join('') + '</div>' +
      '<div style="flex:none;height:8%"></div>' +
      (g.best ? '<div class="title-sub tbest">BEST SCORE: ' + esc(g.best) + '</div>' : '') +
      '</div>');
    if (gold) {
      g.endlessSeen = 1;
      call('GAME', 'save');
    }
    on('#b-new', () => UI.story(window.STORY ? STORY.prologue : [], () => {
      if (has('GAME', 'newGame')) GAME.newGame(0);
      else UI.title();
    }));
    on('#b-run', () => UI.runMenu(UI.title));
    on('#b-sel', () => UI.select());
    on('#b-help', () => open('help', UI.title));
    on('#b-set', () => open('settings', UI.title));
    on('#b-sup', () => open('support'));
    on('#b-dl', () => open('downloads'));
    on('#b-fs', () => UI.fullscreen());
    const logo = ui.querySelector('.tlogo');
    if (logo) {
      logo.addEventListener('click', () => {
        const t = now();
        taps = t - tapAt <= TAP_GAP_MS ? taps + 1 : 1;
        tapAt = t;
        if (taps >= TAPS_TO_UNLOCK) {
          taps = 0;
          UI.unlockEndless();
        }
      });
    }
    const I = svc('Input');
    if (I) {
      I.onCode = (letters) => {
        if (!String(letters).endsWith(SECRET)) return;
        I.codeBuf = [];
        UI.unlockEndless();
      };
    }
  }

  function unlockEndless() {
    const g = G();
    if (g.mode !== 'title') return;
    if (g.endless) {
      toast('ENDLESS RUN IS ALREADY OPEN');
      return;
    }
    g.endless = 1;
    g.endlessSeen = 0;
    call('GAME', 'save');
    snd('unlock');
    UI.title();
  }

  function story(lines, done) {
    G().mode = 'story';
    touchUI(false);
    lines = Array.isArray(lines) ? lines : [];
    el('<div class="screen dark nolang"><div class="story">' +
      lines.map((l) => '<div class="line">' + esc(l) + '</div>').join('') +
      '</div><div class="hint">PRESS ANY BUTTON</div></div>');
    const els = Array.from(ui.querySelectorAll('.story .line'));
    let shown = 0, finished = false, timer = 0;
    const showNext = () => {
      if (shown < els.length) els[shown++].classList.add('on');
      if (shown >= els.length) stopTimer(timer);
    };
    const press = () => {
      if (finished) return;
      if (shown < els.length) {
        while (shown < els.length) showNext();
        nav.onAny = press;
        return;
      }
      finished = true;
      stopTimer(timer);
      nav.onAny = null;
      if (typeof done === 'function') done();
    };
    showNext();
    if (shown < els.length) timer = every(showNext, STORY_LINE_MS);
    nav.onAny = press;
    const scr = ui.querySelector('.screen');
    if (scr) scr.addEventListener('click', press);
  }

  function stageSelect() {
    const g = G();
    g.mode = 'menu';
    touchUI(false);
    const stages = window.STAGES || [];
    const rows = stages.map((s, i) => btn('b-st' + i, stageWord(i) + ' - ' + esc(s.name), i < g.unlocked ? '' : 'disabled'));
    el('<div class="screen dark"><div class="panel"><h2>STAGE SELECT</h2><div class="menu">' +
      rows.join('') + btn('b-back', 'BACK') + '</div></div></div>');
    stages.forEach((s, i) => on('#b-st' + i, () => {
      g.score = 0;
      const d = diffRow();
      g.lives = d.lives;
      g.credits = d.credits;
      if (window.GAME && GAME.WD) GAME.WD.player = null;
      UI.stageCard(i, () => {
        if (has('GAME', 'startStage')) GAME.startStage(i);
        else UI.title();
      });
    }));
    on('#b-back', () => UI.title());
  }

  function stageCard(i, done) {
    G().mode = 'card';
    touchUI(false);
    const s = (window.STAGES || [])[i] || {};
    el('<div class="screen nolang" style="background:#000"><div class="card">' + stageWord(i) + '<br>' + esc(s.name || '') +
      '<span class="small">' + esc(s.sub || '') + '</span></div></div>');
    snd('go');
    later(() => {
      clearUI();
      if (typeof done === 'function') done();
      touchUI(true);
    }, CARD_MS);
  }

  function pause() {
    G().mode = 'paused';
    call('SND', 'pauseMusic');
    touchUI(false);
    el('<div class="screen dark"><div class="panel"><h2>PAUSED</h2><div class="menu">' +
      btn('b-res', 'RESUME') + btn('b-help', 'HOW TO PLAY') + btn('b-set', 'SETTINGS') +
      btn('b-retry', 'RESTART STAGE') + btn('b-main', 'MAIN MENU') + '</div></div></div>');
    on('#b-res', () => UI.resume());
    on('#b-help', () => open('help', UI.pause));
    on('#b-set', () => open('settings', UI.pause));
    on('#b-retry', () => {
      if (!has('GAME', 'retryStage')) return;
      clearUI();
      GAME.retryStage();
    });
    on('#b-main', () => UI.title());
  }

  function resume() {
    clearUI();
    G().mode = 'play';
    call('SND', 'resumeMusic');
    call('Input', 'clear');
    touchUI(true);
  }

  function gameOver() {
    const g = G();
    touchUI(false);
    g.best = Math.max(g.best || 0, g.score || 0);
    call('GAME', 'save');
    if (!(g.credits > 0)) {
      el('<div class="screen dark"><div class="card blood big">GAME OVER</div>' +
        '<div class="title-sub">NO CREDITS LEFT</div><div class="title-sub">SCORE ' + esc(g.score || 0) + '</div>' +
        '<div class="menu">' + btn('b-main', 'MAIN MENU') + '</div></div>');
      snd('die');
      on('#b-main', () => UI.title());
      return;
    }
    el('<div class="screen dark"><div class="card blood">CONTINUE?</div>' +
      '<div class="cnum"><div class="card count">' + digits(COUNT_FROM) + '</div></div>' +
      '<div class="title-sub">CREDIT ' + esc(g.credits) + '</div>' +
      '<div class="menu">' + btn('b-cont', 'CONTINUE') + btn('b-give', 'GIVE UP') + '</div>' +
      '<div class="hint">PRESS START TO CONTINUE</div></div>');
    let n = COUNT_FROM;
    const box = ui.querySelector('.cnum');
    const timer = every(() => {
      n--;
      if (n <= 0) {
        stopTimer(timer);
        UI.gameOverFinal();
        return;
      }
      if (box) box.innerHTML = '<div class="card count bump">' + digits(n) + '</div>';
      snd('select');
    }, COUNT_MS);
    on('#b-cont', () => {
      stopTimer(timer);
      if (!has('GAME', 'continueStage')) { UI.title(); return; }
      clearUI();
      snd('oneup');
      GAME.continueStage();
    });
    on('#b-give', () => {
      stopTimer(timer);
      UI.gameOverFinal();
    });
  }

  function gameOverFinal() {
    const g = G();
    el('<div class="screen dark"><div class="card blood big">GAME OVER</div>' +
      '<div class="title-sub">SCORE ' + esc(g.score || 0) + '</div></div>');
    snd('die');
    later(() => { if (G().mode === 'over') UI.title(); }, OVER_MS);
  }

  function stageClear() {
    const g = G();
    const again = g.mode === 'clear';
    g.mode = 'clear';
    touchUI(false);
    // a rebuild of the same tally must not pay the bonus twice
    const bonus = again ? lastBonus : Math.max(0, Math.round(Number(call('GAME', 'hpBonus')) || 0));
    if (!again) {
      lastBonus = bonus;
      g.score = (g.score || 0) + bonus;
      g.best = Math.max(g.best || 0, g.score);
      call('GAME', 'save');
    }
    el('<div class="screen dark nolang"><div class="card gold">' + stageWord(g.si) + ' CLEAR!</div>' +
      '<div class="panel">' +
      '<div class="row kv"><span>HP BONUS</span><b>+' + esc(bonus) + '</b></div>' +
      '<div class="row kv"><span>SCORE</span><b>' + esc(g.score) + '</b></div>' +
      '</div><div class="hint">PRESS ANY BUTTON</div></div>');
    let ready = false, used = false;
    later(() => { ready = true; }, CLEAR_GUARD_MS);
    const press = () => {
      if (used) return;
      if (!ready) { nav.onAny = press; return; }
      used = true;
      nav.onAny = null;
      if (has('GAME', 'nextStage')) GAME.nextStage();
      else UI.title();
    };
    nav.onAny = press;
    const scr = ui.querySelector('.screen');
    if (scr) scr.addEventListener('click', press);
  }

  function ending() {
    UI.story(window.STORY ? STORY.ending : [], () => UI.title());
  }

  function runMenu(back) {
    const g = G();
    g.mode = 'menu';
    touchUI(false);
    const best = (sp) => {
      const v = has('GAME', 'runBest') ? GAME.runBest(sp) : 0;
      return Number(v) || 0;
    };
    el('<div class="screen dark"><div class="panel"><h2 class="goldtxt">ENDLESS RUN</h2><div class="menu">' +
      SPEEDS.map((sp) => '<div class="btn rsp" id="b-rs-' + sp + '" role="button"><span>' + sp.toUpperCase() +
        '</span><b>BEST ' + esc(best(sp)) + '</b></div>').join('') +
      btn('b-back', 'BACK') + '</div></div></div>');
    const i = SPEEDS.indexOf(g.runSpeed);
    select(i < 0 ? SPEEDS.indexOf('normal') : i);
    for (const sp of SPEEDS) {
      on('#b-rs-' + sp, () => {
        if (!has('RUN', 'start')) return;
        g.runSpeed = sp;
        call('GAME', 'save');
        clearUI();
        RUN.start();
      });
    }
    on('#b-back', () => (typeof back === 'function' ? back() : UI.title()));
  }

  function runPause() {
    G().mode = 'runmenu';
    call('SND', 'pauseMusic');
    touchUI(false);
    el('<div class="screen dark"><div class="panel"><h2>PAUSED</h2><div class="menu">' +
      btn('b-res', 'RESUME') + btn('b-rr', 'RESTART RUN') + btn('b-set', 'SETTINGS') + btn('b-main', 'MAIN MENU') +
      '</div></div></div>');
    on('#b-res', () => {
      if (!has('RUN', 'resume')) { UI.title(); return; }
      clearUI();
      call('SND', 'resumeMusic');
      call('Input', 'clear');
      RUN.resume();
    });
    on('#b-rr', () => {
      if (!has('RUN', 'start')) return;
      clearUI();
      call('SND', 'resumeMusic');
      RUN.start();
    });
    on('#b-set', () => open('settings', UI.runPause));
    on('#b-main', () => {
      call('RUN', 'stop');
      UI.title();
    });
  }

  function runOver(stats) {
    const s = stats || {};
    const g = G();
    touchUI(false);
    const sp = String(s.speed || g.runSpeed || 'normal');
    const best = has('GAME', 'runBest') ? Number(GAME.runBest(sp)) || 0 : 0;
    const row = (k, v) => '<div class="row kv"><span>' + k + '</span><b>' + esc(typeof v === 'number' ? digits(v) : v) + '</b></div>';
    el('<div class="screen dark">' +
      (s.newBest ? '<div class="card gold" style="font-size:clamp(14px,3.4vmin,34px)">NEW RECORD!</div>' : '') +
      '<div class="card blood">RUN OVER</div><div class="panel">' +
      row('DISTANCE', (Number(s.dist) || 0) + ' M') + row('HEARTS', Number(s.coins) || 0) +
      row('SCORE', Number(s.score) || 0) + row('BEST (' + esc(sp.toUpperCase()) + ')', best) +
      '</div><div class="menu">' + btn('b-again', 'RUN AGAIN') + btn('b-main', 'MAIN MENU') + '</div></div>');
    on('#b-again', () => {
      if (!has('RUN', 'start')) return;
      clearUI();
      RUN.start();
    });
    on('#b-main', () => {
      call('RUN', 'stop');
      UI.title();
    });
  }

  // ---- page-wide listeners ----
  document.addEventListener('pointerdown', () => call('SND', 'unlock'), true);
  document.addEventListener('pointerup', autoFull, true);
  document.addEventListener('touchend', autoFull, true);
  window.addEventListener('pointerdown', desktopFull, true);
  window.addEventListener('keydown', desktopFull, true);

  const UI = {
    nav,
    keyListenT: 0,
    listenT: 0,
    _kbBack: null,
    _kbSel: 0,
    _ctlBack: null,
    _ctlSel: 0,
    _editDone: null,
    IS_ANDROID, IS_IOS, IS_APP, IS_MOBILE,
    el, mark, bindHover, on, gridMove, touchWanted, pixelSVG, clearUI,
    touchUI, refreshTouch, tick, toast, fullscreen,
    title, unlockEndless, story, select: stageSelect, stageCard, pause, resume, gameOver, gameOverFinal,
    stageClear, ending, runMenu, runPause, runOver,
  };
  // `select` on UI is the stage select screen; the frame's button select stays reachable here.
  UI.selectBtn = select;
  window.UI = UI;
})();

// Menu languages: English as written, Persian by lookup after each screen is built.
(function () {
  'use strict';

  const KEY = 'voq_lang';
  const CACHE_MAX = 3000;
  const FA_RE = /[\u0600-\u06FF]/;
  const LATIN_RE = /[A-Za-z]/;
  const FA_DIGITS = '۰۱۲۳۴۵۶۷۸۹';

  // Casual, spoken Persian (how players actually talk); key and button names stay Latin.
  const DICT = {
    'START GAME': 'بزن بریم!',
    '2 PLAYERS': 'دو نفره',
    '2P BEST': 'رکورد دو نفره',
    'PLAYER': 'بازیکن',
    'RECONNECT THE CONTROLLER TO GO ON': 'دسته رو دوباره وصل کن تا ادامه بدیم',
    'CONTINUE ALONE': 'تنهایی ادامه بده',
    'GO ON': 'همینجوری ادامه بده',
    'P1 SCORE': 'امتیاز بازیکن ۱',
    'P2 SCORE': 'امتیاز بازیکن ۲',
    'ONE PLAYER ONLY': 'فقط یه نفره',
    'PRESS': 'بزن',
    'TO JOIN': 'تا نفر دوم بیاد تو بازی',
    'ON A SECOND CONTROLLER': 'رو یه دسته دیگه',
    "TOUCH CONTROLS ARE PLAYER 1'S": 'دکمه های لمسی مال بازیکن ۱ ان',
    'PLAYER 2 JOINS WITH A KEYBOARD OR CONTROLLER': 'بازیکن ۲ با کیبورد یا دسته میاد تو بازی',
    'ENDLESS RUN': 'سگدوی بیپایان',
    'STAGE SELECT': 'انتخاب مرحله',
    'HOW TO PLAY': 'چجوری بازی کنم؟',
    'SETTINGS': 'تنظیمات',
    'FULLSCREEN': 'تمامصفحه',
    'DOWNLOAD': 'دانلود',
    'BEST SCORE': 'رکوردت',
    'BACK': 'برگرد',
    'MAIN MENU': 'منوی اصلی',
    'MUSIC': 'آهنگ',
    'SOUND FX': 'صداها',
    'ON': 'روشن',
    'OFF': 'خاموش',
    'RUMBLE': 'لرزش دسته',
    'FLASHES': 'نور فلش‌ها',
    'FULL': 'کامل',
    'SOFT': 'ملایم',
    'GAME SPEED': 'سرعت بازی',
    'INVINCIBLE': 'شکست‌ناپذیر',
    'NO RECORD WITH ASSIST ON': 'با کمک‌ها رکورد ثبت نمیشه',
    'DIFFICULTY': 'سختی',
    'VERY EASY': 'آب خوردن',
    'EASY': 'راحت',
    'NORMAL': 'معمولی',
    'HARD': 'سخت',
    'VERY HARD': 'خیلی سخت',
    'TOUCH BUTTONS': 'دکمه های لمسی',
    'AUTO': 'خودکار',
    'TOUCH LAYOUT': 'چیدمان دکمه ها',
    'CONTROLLER': 'دسته',
    'KEYBOARD': 'کیبورد',
    'PHONE': 'گوشی',
    'LANGUAGE': 'زبان',
    'PAUSED': 'وایسا!',
    'PAUSE': 'توقف',
    'RESUME': 'ادامه بده',
    'RESTART STAGE': 'مرحله از اول',
    'PLAY OFFLINE ON YOUR PC OR PHONE': 'رو کامپیوتر یا گوشیت آفلاین بازی کن',
    'LINUX (.DEB)': 'لینوکس (DEB)',
    'LOADING...': 'داره میاد...',
    'TURN YOUR PHONE': 'گوشیتو بچرخون',
    'SIDEWAYS': 'افقیش کن',
    'GAME OVER': 'باختی!',
    'NO CREDITS LEFT': 'دیگه شانسی نموند',
    'CONTINUE?': 'ادامه میدی؟',
    'CONTINUE': 'ادامه',
    'GIVE UP': 'بیخیال',
    'PRESS START TO CONTINUE': 'START رو بزن ادامه بدیم',
    'CREDIT': 'شانس',
    'SCORE': 'امتیاز',
    'FINAL SCORE': 'امتیاز آخر',
    'STAGE': 'مرحله',
    'HOSPITAL': 'بیمارستان',
    'GRAVEYARD': 'قبرستون',
    'HELL': 'جهنم',
    'FUNLAND': 'شهربازی',
    'CORRIDOR': 'راهرو',
    'SLOW': 'یواش',
    'FAST': 'تند',
    'BEST': 'رکورد',
    'RUN OVER': 'تموم شد!',
    'DISTANCE': 'مسافت',
    'HEARTS': 'قلبا',
    'RUN AGAIN': 'دوباره بدو',
    'RESTART RUN': 'از اول بدو',
    'END RUN': 'تمومش کن',
    'NEW RECORD!': 'رکورد زدی!',
    'MOVE': 'راه رفتن',
    'RUN': 'دویدن',
    'HIT': 'ضربه',
    'JUMP': 'پرش',
    'DUCK': 'خم شو',
    'BLADE': 'تیغ',
    'SPECIAL': 'حرکت ویژه',
    'LEFT': 'چپ',
    'RIGHT': 'راست',
    'UP': 'بالا',
    'DOWN': 'پایین',
    'OR': 'یا',
    'X2': '۲ بار',
    'PICK A KEY, THEN PRESS THE NEW KEY ON YOUR KEYBOARD': 'یه کلید انتخاب کن، بعد کلید جدیدو رو کیبوردت بزن',
    'PRESS A KEY...': 'یه کلید بزن...',
    'RESET TO DEFAULT': 'برگرده مثل اول',
    'MENUS ALWAYS WORK WITH THE ARROWS, ENTER AND ESC': 'منوها همیشه با جهت نماها، ENTER و ESC کار میکنن',
    'PICK AN ACTION, THEN PRESS THE BUTTON YOU WANT FOR IT': 'یه حرکت انتخاب کن، بعد دکمه ای که براش میخوای رو بزن',
    'PRESS A BUTTON...': 'یه دکمه بزن...',
    'NO CONTROLLER YET - CONNECT ONE AND PRESS ANY BUTTON': 'هنوز دسته وصل نیست - یکی وصل کن و یه دکمه بزن',
    'CONNECTED': 'وصله',
    'PLAYSTATION CONTROLLER': 'دسته پلی استیشن',
    'XBOX CONTROLLER': 'دسته ایکس باکس',
    'BUTTON': 'دکمه',
    'MOVE: LEFT STICK OR D-PAD': 'راه رفتن: استیک چپ یا D-PAD',
    'RESET': 'ریست',
    'CONTROLLER RESET': 'دسته ریست شد',
    'KEYS RESET': 'کلیدا ریست شدن',
    'CONTROLLER CONNECTED': 'دسته وصل شد',
    'CONTROLLER DISCONNECTED': 'دسته قطع شد',
    'NO KEY PRESSED': 'هیچ کلیدی نزدی',
    'NO BUTTON PRESSED': 'هیچ دکمه ای نزدی',
    'ENDLESS RUN IS ALREADY OPEN': 'سگدو که از قبل بازه!',
    'SECRET! ENDLESS RUN UNLOCKED': 'رمزو پیدا کردی! سگدوی بیپایان باز شد',
    'PRESS BACK AGAIN TO EXIT': 'یه بار دیگه برگشتو بزنی میای بیرون',
    'DRAG ANY BUTTON TO MOVE IT - TAP ONE TO PICK IT': 'هر دکمه رو بکشی جابجا میشه - بزن روش انتخاب شه',
    'SIZE': 'سایز',
    'SIZE +': 'سایز +',
    'SIZE -': 'سایز -',
    'SEE-THROUGH': 'شفافی',
    'JOYSTICK': 'جوی استیک',
    'FLOATING': 'شناور',
    'FIXED': 'ثابت',
    'DONE': 'تموم',
    'OPENING THE SUPPORT PAGE...': 'داریم صفحه حمایتو باز میکنیم...',
    'OPEN THIS LINK IN YOUR BROWSER': 'این لینکو تو مرورگرت باز کن',
    'COSTUME': 'لباس',
    'OUTFIT': 'تیپ',
    'STAGE OUTFITS': 'تیپ مرحله ها',
    'MY COLORS': 'رنگای خودم',
    'SHIRT': 'پیرهن',
    'PANTS': 'شلوار',
    'SHOES': 'کفش',
    'ORIGINAL': 'اصلی',
    'BLACK': 'مشکی',
    'WHITE': 'سفید',
    'GRAY': 'طوسی',
    'RED': 'قرمز',
    'PINK': 'صورتی',
    'PURPLE': 'بنفش',
    'BLUE': 'آبی',
    'CYAN': 'فیروزه ای',
    'GREEN': 'سبز',
    'YELLOW': 'زرد',
    'ORANGE': 'نارنجی',
    'BROWN': 'قهوه ای',
    'JUMP SLASH': 'پرش و ضربه',
    'THROW A BLADE': 'تیغ پرت کن',
    'DEVIL HANDS': 'دستای شیطون',
    'DEVIL HAND': 'دست شیطون',
    'THE DEVIL': 'شیطون',
    'THE CLOWN': 'دلقکه',
    'WALK ANYWHERE ON THE FLOOR': 'هرجای زمین خواستی برو',
    'TAP A DIRECTION TWICE': 'یه جهتو دوبار بزن',
    'PUSH THE STICK ALL THE WAY': 'استیکو تا تهش بکش',
    'ALL THE WAY': 'تا تهش',
    'OR TAP A DIRECTION TWICE': 'یا یه جهتو دوبار بزن',
    'A LITTLE PUSH = A SLOW WALK': 'یه ذره بکشی = یواش راه میره',
    'KEEP HITTING: ZAP, BURST, SWORD': 'پشت هم بزن: برق، انفجار، شمشیر',
    'JUMP OVER LOW HITS': 'از رو ضربه های پایین بپر',
    'HIT IN THE AIR': 'تو هوا بزن',
    'BULLETS FLY OVER YOU': 'تیرا از بالات رد میشن',
    '5 BLADES, THEY COME BACK': '۵ تا تیغ داری، دوباره پر میشن',
    'WHEN THE SP BAR IS FULL': 'وقتی نوار SP پر شد',
    'HIT THEM': 'بزنشون',
    'THEY HURT THE DEVIL': 'شیطونو داغون میکنن',
    'HIT IT WHEN IT IS STUCK': 'وقتی گیر کرد بزنش',
    'AFTER IT SLAMS DOWN': 'بعد اینکه کوبید زمین',
    'LEFT SIDE': 'سمت چپ',
    'L STICK': 'استیک چپ',
    'ORBS AND BALLOONS CAN BE DESTROYED': 'گویا و بادکنکا رو میشه ترکوند',
    'CHANGE KEYS IN SETTINGS': 'کلیدا رو تو تنظیمات عوض کن',
    "TIP: YOU CAN DESTROY ORBS AND BALLOONS. HIT THE DEVIL'S HANDS AND THE CLOWN WHEN IT IS STUCK.":
      'نکته: گویا و بادکنکا رو میتونی بترکونی. دستای شیطونو بزن، دلقکه رو هم وقتی گیر کرد بزن.',
    // the KEYBOARD screen's player switch
    'PLAYER 1': 'بازیکن ۱',
    'PLAYER 2': 'بازیکن ۲',
    'PLAYER 2 USES THESE KEYS WHEN TWO SHARE THE KEYBOARD': 'وقتی دو نفری با یه کیبورد بازی میکنین، بازیکن ۲ با این کلیدا بازی میکنه',
  };

  // Names that read the same in every language.
  const KEPT = new Set([
    'VOQ', 'THE GAME', 'KESTRUN', 'SP', 'D-PAD', 'X', '"VOQ"', 'ENGLISH', 'فارسی',
    'WINDOWS (.EXE)', 'ANDROID (.APK)', 'START', 'CROSS', 'CIRCLE', 'SQUARE', 'TRIANGLE',
    'OPTIONS', 'CREATE', 'L1', 'R1', 'L2', 'R2', 'L3', 'R3', 'PS', 'TOUCHPAD', 'A', 'B', 'Y',
    'LB', 'RB', 'LT', 'RT', 'VIEW', 'MENU', 'LS', 'RS', 'HOME', 'SPACE', 'SHIFT', 'ENTER',
    'ESC', 'TAB', 'CTRL', 'ALT', 'BACKSPACE', 'CAPS',
  ]);

  const PATTERNS = [
    [/^BEST \(([\s\S]*)\)$/, (m) => 'رکورد (' + piece(m[1]) + ')'],
    [/^(\d+) M$/, (m) => m[1] + ' متر'],
  ];
  const SEPARATORS = ['   ', ' - ', ': ', ' / ', ' OR ', ' = '];
  const JOIN = { ' OR ': ' یا ' };

  const WORD_NUM = /^([\s\S]+?)\s+([+-]?\d+%?)$/;
  const NUM_WORDS = /^([+-]?\d+)\s+([\s\S]+)$/;
  const SHORT_CODE = /^[A-Z0-9 .()\-/]{1,12}$/;

  const LANG = {
    cur: 'en',
    list: ['en', 'fa'],
    names: { en: 'ENGLISH', fa: 'فارسی' },
    missing: new Set(),
    cache: new Map(),
    t: T,
    isFa,
    dom,
    load,
    set,
    next,
    apply,
  };

  function isFa(text) {
    return text != null && FA_RE.test(String(text));
  }

  function T(text) {
    if (LANG.cur === 'en' || text == null) return text;
    const s = String(text);
    const hit = LANG.cache.get(s);
    if (hit !== undefined) return hit;
    let out = piece(s);
    if (FA_RE.test(out)) out = out.replace(/[0-9]/g, (d) => FA_DIGITS[d]);
    if (LANG.cache.size > CACHE_MAX) LANG.cache.clear();
    LANG.cache.set(s, out);
    return out;
  }

  // Outer white space stays as it is; the body is looked up with plain spaces.
  function piece(s) {
    const m = /^(\s*)([\s\S]*?)(\s*)$/.exec(s);
    return m[1] + body(m[2].replace(/\u00A0/g, ' ').trim()) + m[3];
  }

  function body(b) {
    if (!LATIN_RE.test(b)) return b;
    if (Object.prototype.hasOwnProperty.call(DICT, b)) return DICT[b];
    if (KEPT.has(b) || /^x\d+$/i.test(b)) return b;
    for (const [re, make] of PATTERNS) {
      const m = re.exec(b);
      if (m) return make(m);
    }
    for (const sep of SEPARATORS) {
      if (b.includes(sep)) return b.split(sep).map(piece).join(JOIN[sep] || sep);
    }
    let m = /^([\s\S]*?)([:!?.]+)$/.exec(b);
    if (m && Object.prototype.hasOwnProperty.call(DICT, m[1])) return DICT[m[1]] + m[2];
    m = WORD_NUM.exec(b);
    if (m) return body(m[1]) + ' ' + m[2];
    m = NUM_WORDS.exec(b);
    if (m) return m[1] + ' ' + body(m[2]);
    if (SHORT_CODE.test(b) && !/\s/.test(b)) return b;
    LANG.missing.add(b);
    return b;
  }

  function isElement(n) {
    return n && n.nodeType === 1;
  }

  function hasClass(n, name) {
    if (n.classList && typeof n.classList.contains === 'function') return n.classList.contains(name);
    const c = n.getAttribute ? n.getAttribute('class') : n.className;
    return typeof c === 'string' && c.split(/\s+/).includes(name);
  }

  function isKbd(n) {
    return String(n.tagName || '').toUpperCase() === 'KBD';
  }

  // Translates every text and accessibility label inside el; kbd caps and nolang stay.
  function dom(el) {
    if (LANG.cur === 'en' || !el) return;
    let kbd = false, nolang = false;
    for (let a = el; isElement(a); a = a.parentNode) {
      if (isKbd(a)) kbd = true;
      if (hasClass(a, 'nolang')) nolang = true;
    }
    const texts = [], labels = [];
    (function walk(n, inKbd, inNo) {
      const kids = n.childNodes || [];
      for (let i = 0; i < kids.length; i++) {
        const k = kids[i];
        if (k.nodeType === 3) {
          if (!inKbd && !inNo) texts.push(k);
        } else if (isElement(k)) {
          const no = inNo || hasClass(k, 'nolang');
          if (!no && k.getAttribute && k.getAttribute('aria-label') != null) labels.push(k);
          walk(k, inKbd || isKbd(k), no);
        }
      }
    })(el, kbd, nolang);
    for (const n of texts) {
      const v = n.nodeValue;
      if (!v || !v.trim()) continue;
      const t = T(v);
      if (t !== v) n.nodeValue = t;
    }
    for (const n of labels) {
      n.setAttribute('aria-label', T(String(n.getAttribute('aria-label')).toUpperCase()));
    }
  }

  function escapeHtml(s) {
    return String(s).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
  }

  function apply() {
    if (typeof document === 'undefined') return;
    const fa = LANG.cur === 'fa';
    const root = document.documentElement;
    if (root && root.setAttribute) root.setAttribute('lang', fa ? 'fa' : 'en');
    if (document.body && document.body.classList) document.body.classList.toggle('lang-fa', fa);
    const loading = document.getElementById('loading');
    const label = loading && (loading.firstElementChild || (loading.children && loading.children[0]));
    if (label) label.textContent = T('LOADING...');
    const rotate = document.getElementById('rotate');
    if (rotate) rotate.innerHTML = escapeHtml(T('TURN YOUR PHONE')) + '<br>' + escapeHtml(T('SIDEWAYS'));
  }

  function load() {
    let v;
    try { v = window.localStorage.getItem(KEY); } catch (e) { v = null; }
    if (typeof v === 'string' && LANG.list.includes(v) && v !== LANG.cur) {
      LANG.cur = v;
      LANG.cache.clear();
    }
    apply();
  }

  function set(code) {
    if (!LANG.list.includes(code)) return;
    LANG.cur = code;
    LANG.cache.clear();
    try { window.localStorage.setItem(KEY, code); } catch (e) { /* this visit only */ }
    apply();
  }

  function next() {
    const i = LANG.list.indexOf(LANG.cur);
    set(LANG.list[(i + 1) % LANG.list.length]);
  }

  window.LANG = LANG;
  window.T = T;
})();

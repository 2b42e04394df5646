'use strict';
// Opens the address in fresh Chromium contexts and reports navigation -> title and the bytes that
// arrived before it (body bytes as sent, so gzip counts as gzip). Called by bench/web/run.
const { execFileSync } = require('child_process');
const { chromium } = require('playwright-core');

const [url, runsArg, rate] = process.argv.slice(2);
const RUNS = Number(runsArg) || 3;
const { HEADLESS } = require('../../tests/browser/harness');
const TITLE_LIMIT_MS = 120000;

const median = (a) => { const s = [...a].sort((x, y) => x - y); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };

async function once(browser) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  let bytes = 0, titleAt = null;
  const files = [];
  cdp.on('Network.dataReceived', (e) => { if (titleAt === null) bytes += e.encodedDataLength; });
  cdp.on('Network.responseReceived', (e) => { if (titleAt === null) files.push(e.response.url.replace(url, '')); });
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'commit' });
  await page.waitForFunction(() => window.G && window.G.mode === 'title', null, { timeout: TITLE_LIMIT_MS, polling: 20 })
    .catch((e) => { throw new Error(`no title (${e.message}); page errors: ${errors.join(' | ') || 'none'}`); });
  titleAt = Date.now() - t0;
  await context.close();
  return { ms: titleAt, bytes, files };
}

// The link's queue still holds what the last run was sent (its music stream): each run starts once
// the token bucket has sent it all, so no run pays for the one before.
async function quietLink() {
  const backlog = () => Number((/backlog (\d+)b/.exec(execFileSync('tc', ['-s', 'qdisc', 'show', 'dev', 'lo'], { encoding: 'utf8' })) || [])[1] || 0);
  for (let calm = 0; calm < 3;) {
    await new Promise((r) => setTimeout(r, 100));
    calm = backlog() === 0 ? calm + 1 : 0;
  }
}

(async () => {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: HEADLESS, headless: true });
  const rows = [];
  try {
    for (let i = 0; i < RUNS; i++) {
      await quietLink();
      const r = await once(browser);
      rows.push(r);
      console.log(`run ${i + 1}: title after ${r.ms} ms, ${(r.bytes / 1e6).toFixed(3)} MB received (${r.files.length} responses)`);
    }
  } finally {
    await browser.close();
  }
  console.log(`web build over ${rate}: title median ${median(rows.map((r) => r.ms))} ms, ` +
    `${(median(rows.map((r) => r.bytes)) / 1e6).toFixed(3)} MB before it (goal: 3000 ms, 0.7 MB)`);
  if (process.env.VOQ_BENCH_FILES) console.log(rows[0].files.join('\n'));
})().catch((e) => { console.error(e); process.exit(1); });

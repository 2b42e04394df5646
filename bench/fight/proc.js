'use strict';
// What the kernel says about the benchmark's browser (Linux /proc): a thread's CPU time, the process
// tree under the browser, the load average, and which renderer hosts the measured page.
const fs = require('fs');

const read = (file) => { try { return fs.readFileSync(file, 'utf8'); } catch (e) { return ''; } };

// CPU time a thread has run, in ns (schedstat's first field); NaN once it is gone.
function threadCpuNs(pid, tid = pid) {
  const s = read(`/proc/${pid}/task/${tid}/schedstat`);
  return s ? Number(s.split(' ')[0]) : NaN;
}

// 1-minute load average.
const load1 = () => Number(read('/proc/loadavg').split(' ')[0]);

// Chromium's children rewrite their command line as one string: split at spaces too.
const cmdline = (pid) => read(`/proc/${pid}/cmdline`).split(/[\0 ]/);

// Every process whose parent chain reaches pid (pid itself included).
function tree(pid) {
  const kids = new Map();
  for (const d of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(d)) continue;
    const s = read(`/proc/${d}/stat`);
    // the name may hold spaces and parentheses: the fields after it start at the last ')'
    const ppid = Number(s.slice(s.lastIndexOf(')') + 2).split(' ')[1]);
    if (!kids.has(ppid)) kids.set(ppid, []);
    kids.get(ppid).push(Number(d));
  }
  const out = [pid];
  for (let i = 0; i < out.length; i++) out.push(...(kids.get(out[i]) || []));
  return out;
}

// The browser's process id, as the browser itself reports it.
async function browserPid(bcdp) {
  const { processInfo } = await bcdp.send('SystemInfo.getProcessInfo');
  const b = processInfo.find((p) => p.type === 'browser');
  if (!b) throw new Error('the browser reported no browser process');
  return b.id;
}

// The renderer process hosting the page of `cdp`. Chromium's --type=renderer children also host the
// harness's keeper page, a spare renderer and (the full browser) its omnibox popups, none of which
// says which page it holds; so the page's own main-thread CPU clock (Performance ThreadTime) is
// compared with each candidate's main thread (tid = pid) over a short window: the one that moved
// as much is the page's. Retried until one candidate matches alone.
async function findRenderer(bcdp, cdp, browser, windowMs = 500, tries = 6) {
  const candidates = () => tree(browser).filter((p) => {
    const a = cmdline(p);
    return a.includes('--type=renderer') && !a.includes('--top-chrome-webui');
  });
  const threadTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'ThreadTime').value * 1000;
  await cdp.send('Performance.enable');
  try {
    let best = null;
    for (let i = 0; i < tries; i++) {
      const pids = candidates();
      const a = pids.map((p) => threadCpuNs(p));
      const ta = await threadTime();
      await new Promise((r) => setTimeout(r, windowMs));
      const tb = await threadTime();
      const errs = pids.map((p, k) => ({ pid: p, ms: (threadCpuNs(p) - a[k]) / 1e6 }))
        .filter((c) => Number.isFinite(c.ms)).map((c) => ({ ...c, err: Math.abs(c.ms - (tb - ta)) }))
        .sort((x, y) => x.err - y.err);
      const tol = Math.max(3, 0.1 * (tb - ta));
      best = { ...errs[0], page: tb - ta };
      if (errs.length && errs[0].err <= tol && !(errs[1] && errs[1].err <= tol)) return best.pid;
    }
    throw new Error('no renderer matched the page\'s main-thread time: ' + JSON.stringify(best));
  } finally {
    await cdp.send('Performance.disable');
  }
}

module.exports = { threadCpuNs, load1, tree, browserPid, findRenderer };

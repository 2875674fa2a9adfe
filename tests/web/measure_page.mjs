// What the web page costs on this machine: node tests/web/measure_page.mjs PAGE_DIR
// Prints the time from opening the page to the first picture, and while the game waits in a few
// places: how busy the page's main thread is (the browser's own task time), what the browser's
// renderer processes (the page's threads and workers) and its audio process take of a core, each
// over 10 s, beside a bare page that only runs a 10 ms timer loop in the same browser.
import {readdirSync, readFileSync} from 'node:fs';

import {Chromium} from './chromium.mjs';
import {serve} from './serve.mjs';

const kIdleMs = 10000;
const sleep = ms => new Promise(done => setTimeout(done, ms));

// CPU seconds so far of the browser's processes of one kind, by /proc (Linux); null elsewhere.
function processSeconds(browserPid, kind) {
  let entries;
  try {
    entries = readdirSync('/proc').filter(name => /^\d+$/.test(name));
  } catch (e) {
    return null;
  }
  const parents = new Map();
  const stats = new Map();
  for (const pid of entries) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parents.set(pid, fields[1]);
      stats.set(pid, (Number(fields[11]) + Number(fields[12])) / 100);
    } catch (e) {
      // ended meanwhile
    }
  }
  const descends = pid => {
    for (let p = pid; p && p !== '0' && p !== '1'; p = parents.get(p)) {
      if (p === String(browserPid)) return true;
    }
    return false;
  };
  let seconds = 0;
  for (const [pid, cpu] of stats) {
    if (!descends(pid)) continue;
    let command = '';
    try {
      command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    } catch (e) {
      continue;
    }
    const wanted = kind === 'renderer' ? command.includes('--type=renderer') :
                                         /--utility-sub-type=audio\./.test(command);
    if (wanted) seconds += cpu;
  }
  return seconds;
}

async function idle(browser, page, what, {waits = true} = {}) {
  const pid = browser.child.pid;
  const before = await page.metrics();
  const startWaits = waits ? await page.evaluate('WebHost.stats.waits') : 0;
  const renderer = processSeconds(pid, 'renderer');
  const audio = processSeconds(pid, 'audio');
  await sleep(kIdleMs);
  const after = await page.metrics();
  const seconds = after.Timestamp - before.Timestamp;
  const busy = (after.TaskDuration - before.TaskDuration) / seconds;
  const share = (start, now) =>
      start === null ? 'n/a' : `${((now - start) / seconds * 100).toFixed(1)} %`;
  let line = `  web page idle, ${what}: main thread busy ${(busy * 100).toFixed(1)} %`;
  if (waits) {
    const woke = (await page.evaluate('WebHost.stats.waits')) - startWaits;
    line += `, ${Math.round(woke * 1000 / kIdleMs)} waits a second`;
  }
  line += `; renderer processes ${share(renderer, processSeconds(pid, 'renderer'))}`;
  line += `, audio process ${share(audio, processSeconds(pid, 'audio'))} of a core`;
  console.log(line);
}

async function main() {
  const server = await serve(process.argv[2] || 'build-web');
  const browser = await Chromium.launch();
  try {
    const page = await browser.newPage();
    const started = Date.now();
    await page.open(server.url);
    await page.waitFor('typeof WebHost !== "undefined" && WebHost.stats.presents > 0', 30000);
    console.log(`  web page: open to first picture ${Date.now() - started} ms`);
    await sleep(1000);
    await idle(browser, page, 'About box at start-up');
    await page.key('Enter', '\r');
    await sleep(1000);
    await idle(browser, page, 'table (main loop), sound started');
    // The sound's context rests after 10 s of silence.
    await idle(browser, page, 'table, after 10 s of silence');
    await page.key('KeyH', 'h');
    await sleep(1500);
    await idle(browser, page, 'help page');
    await page.send('Page.close').catch(() => {});

    // What any page with a 10 ms timer loop costs here: the floor the figures above stand on. It is
    // measured last, once the browser's own start-up work (a spare renderer) is over.
    const bare = await browser.newPage();
    await bare.open('data:text/html,<script>(function tick() { setTimeout(tick, 10) })()</script>');
    await sleep(3000);
    await idle(browser, bare, 'a bare 10 ms timer loop', {waits: false});
    await bare.send('Page.close').catch(() => {});
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch(error => {
  console.error('measure_page:', error.message);
  process.exit(1);
});

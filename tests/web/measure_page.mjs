// What the web page costs on this machine: node tests/web/measure_page.mjs PAGE_DIR
// Prints the time from opening the page to the first picture, and how busy the page's main thread
// is while the game waits in a few places (the browser's own task time, over 10 s each).
import {Chromium} from './chromium.mjs';
import {serve} from './serve.mjs';

const kIdleMs = 10000;
const sleep = ms => new Promise(done => setTimeout(done, ms));

async function idle(page, what) {
  const before = await page.metrics();
  const waits = await page.evaluate('WebHost.stats.waits');
  await sleep(kIdleMs);
  const after = await page.metrics();
  const woke = (await page.evaluate('WebHost.stats.waits')) - waits;
  const busy = (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
  console.log(`  web page idle, ${what}: main thread busy ${(busy * 100).toFixed(1)} %, ` +
              `${Math.round(woke * 1000 / kIdleMs)} waits a second`);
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
    await idle(page, 'About box at start-up');
    await page.key('Enter', '\r');
    await sleep(1000);
    await idle(page, 'table (main loop)');
    await page.key('KeyH', 'h');
    await sleep(1500);
    await idle(page, 'help page');
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch(error => {
  console.error('measure_page:', error.message);
  process.exit(1);
});

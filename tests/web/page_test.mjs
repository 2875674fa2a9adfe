// The game's web page in a real headless Chromium, against the headless host:
//   node tests/web/page_test.mjs PAGE_DIR NATIVE_GAME
// plays one scripted hand by keys and clicks in both and compares the pictures pixel for pixel at
// 1x, the texts drawn and the tones played; then checks that sound starts with the first key, that
// the settings survive a reload, and what the page costs while the game waits.
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

import {Chromium} from './chromium.mjs';
import {readPng} from './png.mjs';
import {serve} from './serve.mjs';

const [pageDir, nativeGame] = process.argv.slice(2).map(path => path && resolve(path));
if (!pageDir || !nativeGame) {
  console.error('usage: page_test.mjs PAGE_DIR NATIVE_GAME');
  process.exit(2);
}

// One hand in cheat mode, so that the cards do not depend on the moment of the shuffle: every card
// dealt or drawn is chosen by a key. The waits leave every animation time to end in the page too.
const kScript = `
wait 1500
key Enter
wait 1000
key d
wait 1500
key 2
wait 1200
key 2
wait 1200
key K
wait 1200
key f
wait 1200
key a
wait 2500
snap dealt.png
click 140 200
wait 1500
key 2
wait 1500
snap held.png
key w
wait 1500
key k
wait 1200
key 9
wait 1200
key 5
wait 9000
snap scored.png
key Escape
wait 1500
key k
`;

const kKeyCodes = {
  Enter: ['Enter', '\r'], Escape: ['Escape', ''], Space: ['Space', ' '],
};

function keyOf(name) {
  if (kKeyCodes[name]) return kKeyCodes[name];
  if (/^[a-z]$/i.test(name)) return ['Key' + name.toUpperCase(), name];
  if (/^[0-9]$/.test(name)) return ['Digit' + name, name];
  throw new Error('no key for ' + name);
}

const failures = [];
function check(condition, what) {
  if (!condition) failures.push(what);
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
}

function stripTimes(lines) {
  return lines.map(line => line.replace(/^\d+ /, ''));
}

function runHeadless(out) {
  const scriptPath = join(out, 'play.txt');
  writeFileSync(scriptPath, kScript);
  const run = spawnSync(nativeGame, ['/CHEAT'], {
    cwd: out,
    env: {...process.env, HEADLESS_SCRIPT: scriptPath, HEADLESS_OUT: out},
    encoding: 'utf8',
    timeout: 60000,
  });
  if (run.error) throw new Error(`the headless game did not run: ${run.error.message}`);
  if (run.status !== 0) throw new Error(`headless game ended ${run.status}: ${run.stderr}`);
  const log = name => readFileSync(join(out, name), 'utf8').split('\n').filter(Boolean);
  return {text: log('text.log'), sound: log('sound.log')};
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const logOf = name =>
    `(window.Module && Module.zorvadekLogs && Module.zorvadekLogs[${JSON.stringify(name)}] || [])`;

async function canvasPixels(page) {
  const base64 = await page.evaluate(`(() => {
    const data = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    }
    return btoa(text);
  })()`);
  return Buffer.from(base64, 'base64');
}

function comparePictures(name, page, expected) {
  let differing = 0;
  let first = '';
  for (let i = 0; i < expected.rgba.length; i += 4) {
    if (page[i] !== expected.rgba[i] || page[i + 1] !== expected.rgba[i + 1] ||
        page[i + 2] !== expected.rgba[i + 2]) {
      if (!differing) first = ` (first at ${(i / 4) % 640},${Math.floor(i / 4 / 640)})`;
      ++differing;
    }
  }
  check(differing === 0, `${name}: the page's picture equals the headless one${
                             differing ? `: ${differing} pixels differ${first}` : ''}`);
}

async function play(page, out) {
  const screen = await page.evaluate(`(() => {
    const r = document.getElementById('screen').getBoundingClientRect();
    return {left: r.left, top: r.top, scale: r.width / 640};
  })()`);
  for (const line of kScript.split('\n').map(l => l.trim()).filter(Boolean)) {
    const [verb, ...rest] = line.split(' ');
    if (verb === 'wait') {
      await sleep(Number(rest[0]));
    } else if (verb === 'key') {
      const [code, text] = keyOf(rest[0]);
      await page.key(code, text);
    } else if (verb === 'click') {
      const [x, y] = rest.map(Number);
      await page.click(screen.left + (x + 0.5) * screen.scale, screen.top + (y + 0.5) * screen.scale);
    } else if (verb === 'snap') {
      const pixels = await canvasPixels(page);
      comparePictures(rest[0], pixels, readPng(join(out, rest[0])));
    }
  }
  return screen;
}

// Where the picture is on a page of the given size, and whether the page can scroll.
async function pictureOnPage(page) {
  return page.evaluate(`(() => {
    const r = document.getElementById('sharp').getBoundingClientRect();
    const before = [scrollX, scrollY];
    scrollTo(100, 100);
    const scrolled = scrollX !== before[0] || scrollY !== before[1];
    scrollTo(before[0], before[1]);
    return {left: r.left, top: r.top, width: r.width, height: r.height, scrolled,
            innerWidth, innerHeight};
  })()`);
}

async function openSized(browser, url, width, height, ratio, mobile) {
  const page = await browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride',
                  {width, height, deviceScaleFactor: ratio, mobile});
  if (mobile) await page.send('Emulation.setTouchEmulationEnabled', {enabled: true});
  await page.open(`${url}?log`);
  await page.waitFor(`${logOf('text.log')}.length > 0`, 30000, 'the first text drawn');
  return page;
}

// Phones both ways round and a laptop window: the whole picture, 4:3, as large as fits, no
// scrolling. ZORVADEK_PAGE_SHOTS=DIR keeps a screenshot of each, to look at.
async function checkSizes(browser, url) {
  const sizes = [[390, 844, 3, true], [844, 390, 3, true], [1366, 657, 1, false]];
  for (const [width, height, ratio, mobile] of sizes) {
    const page = await openSized(browser, url, width, height, ratio, mobile);
    await sleep(500);
    const r = await pictureOnPage(page);
    const name = `${width}x${height}`;
    const inside = r.left >= -0.01 && r.top >= -0.01 && r.left + r.width <= width + 0.01 &&
                   r.top + r.height <= height + 0.01;
    const fills = Math.abs(r.width - width) < 1 || Math.abs(r.height - height) < 1;
    check(inside && fills && Math.abs(r.width * 3 - r.height * 4) < 2 && !r.scrolled,
          `${name}: the whole picture in 4:3 fills the page without scrolling (${
              r.width.toFixed(1)}x${r.height.toFixed(1)} at ${r.left.toFixed(1)},${
              r.top.toFixed(1)}${r.scrolled ? ', scrolls' : ''})`);
    if (process.env.ZORVADEK_PAGE_SHOTS) {
      const {data} = await page.send('Page.captureScreenshot', {format: 'png'});
      writeFileSync(join(process.env.ZORVADEK_PAGE_SHOTS, `${name}.png`),
                    Buffer.from(data, 'base64'));
    }
    if (mobile) {
      // A tap puts the pointer under the finger.
      const at = {x: r.left + (320.5 / 640) * r.width, y: r.top + (100.5 / 480) * r.height};
      await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at]});
      await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      const p = await page.evaluate('[WebHost.pointerX, WebHost.pointerY]');
      check(Math.abs(p[0] - 320) <= 1 && Math.abs(p[1] - 100) <= 1,
            `${name}: a tap at picture 320,100 puts the pointer there (${p})`);
    }
    await page.send('Page.close').catch(() => {});
  }
}

// A browser without IndexedDB: the game plays, and the page says once that nothing is kept.
async function withoutStorage(browser, url) {
  const page = await browser.newPage();
  await page.send('Page.enable');
  await page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});",
  });
  await page.open(`${url}?log`);
  await page.waitFor(`${logOf('text.log')}.length > 0`, 30000, 'the first text without IndexedDB');
  const note = await page.evaluate("document.getElementById('storage').textContent");
  check(/settings are not kept/.test(note), `without IndexedDB the page says so (${note})`);
  check(await page.evaluate('Module.exitCode === undefined'), 'without IndexedDB the game plays');
  await page.send('Page.close').catch(() => {});
}

// A saved settings file the game cannot read: the game's own error at every visit, until the
// page's reset control deletes the saved files.
async function badRecord(browser, url) {
  const page = await browser.newPage();
  await page.open(`${url}?log`);
  await page.waitFor(`${logOf('text.log')}.length > 0`, 30000, 'the first text');
  await page.evaluate("FS.writeFile('/save/zorvadek.dat', new Uint8Array([1, 2]))");
  // Saved when the browser's copy holds it (a save the game started before may end first).
  await page.waitFor(`new Promise(done => {
    const open = indexedDB.open('/save');
    open.onerror = () => done(false);
    open.onsuccess = () => {
      const read = open.result.transaction('FILE_DATA').objectStore('FILE_DATA')
                       .get('/save/zorvadek.dat');
      read.onsuccess = () => {
        open.result.close();
        done(!!read.result && read.result.contents.length === 2);
      };
      read.onerror = () => done(false);
    };
  })`, 10000, 'the bad record to be saved');
  // The settings are read when the table opens.
  const toTable = async what => {
    await page.waitFor(`${logOf('text.log')}.length > 0`, 30000, what);
    await sleep(1000);
    await page.key('Space', ' ');
    await sleep(1500);
  };
  await page.send('Page.reload');
  await toTable('the first text after the reload');
  const stopped = () => page.console.find(line => /run-time error/.test(line));
  for (let waited = 0; !stopped() && waited < 30000; waited += 100) await sleep(100);
  check(!!stopped(), `a bad saved record stops the game with its own error (${stopped()})`);
  await page.evaluate("document.getElementById('reset').click()");
  await sleep(1000);
  await toTable('the first text after the reset');
  const errors = page.console.filter(line => /run-time error/.test(line)).length;
  check(errors === 1 && await page.evaluate(`Module.exitCode === undefined &&
                             (() => { try { return FS.stat('/save/zorvadek.dat').size !== 2; }
                                      catch (e) { return true; } })()`),
        'after "Reset saved settings" the game starts again');
  await page.send('Page.close').catch(() => {});
}

// Once visited, the page starts with its server gone.
async function offline(browser) {
  const server = await serve(pageDir);
  const page = await browser.newPage();
  try {
    await page.open(`${server.url}?log`);
    await page.waitFor('navigator.serviceWorker.controller !== null', 30000,
                       'the service worker to take the page');
    server.closeAllConnections();
    server.close();
    await page.send('Page.reload');
    await page.waitFor(`${logOf('text.log')}.length > 0`, 30000, 'the first text offline');
    check(true, 'the page starts again with its server gone');
  } catch (error) {
    check(false, `the page starts again with its server gone: ${error.message}`);
  } finally {
    server.close();
    await page.send('Page.close').catch(() => {});
  }
}

// The pointer at a size that is no whole factor, and keys by what they say on an AZERTY
// keyboard: the key labelled A (at Q's place) asks nothing, the one labelled W (at Z's) draws,
// the one labelled Q (at A's) asks whether to exit.
async function checkPointerAndLayout(browser, url) {
  const page = await openSized(browser, url, 1366, 657, 1, false);
  await sleep(1000);
  await page.key('Space', ' ');
  await sleep(1000);
  const r = await pictureOnPage(page);
  const scale = r.width / 640;
  const mouse = {x: r.left + 438.5 * scale, y: r.top + 300.5 * scale};
  await page.send('Input.dispatchMouseEvent', {type: 'mouseMoved', ...mouse});
  const arrow = await page.evaluate(`(() => {
    const a = document.getElementById('pointer').getBoundingClientRect();
    return {x: WebHost.pointerX, y: WebHost.pointerY, left: a.left, top: a.top};
  })()`);
  check(arrow.x === 438 && arrow.y === 300 && Math.abs(arrow.left - mouse.x) <= scale &&
            Math.abs(arrow.top - mouse.y) <= scale,
        `at ${scale.toFixed(3)}x the pointer is drawn under the mouse (${arrow.x},${arrow.y}; ${
            arrow.left.toFixed(1)} for ${mouse.x.toFixed(1)})`);
  const asked = `${logOf('text.log')}.some(l => /Do You Want To Exit\\?/.test(l))`;
  await page.key('KeyQ', 'a');
  await sleep(1500);
  check(!await page.evaluate(asked), 'AZERTY: the key labelled A asks nothing');
  await page.key('KeyD', 'd');
  await sleep(5000);
  const dealt = await page.evaluate(`${logOf('text.log')}.length`);
  await page.key('KeyZ', 'w');
  await sleep(3000);
  check(await page.evaluate(`${logOf('text.log')}.length`) > dealt,
        'AZERTY: the key labelled W draws');
  await page.key('KeyA', 'q');
  await page.waitFor(asked, 5000, 'the exit question').catch(() => false);
  check(await page.evaluate(asked), 'AZERTY: the key labelled Q asks whether to exit');
  await page.send('Page.close').catch(() => {});
}

async function main() {
  const out = mkdtempSync(join(tmpdir(), 'zorvadek-web-'));
  const server = await serve(pageDir);
  const url = server.url;
  const browser = await Chromium.launch();
  try {
    const expected = runHeadless(out);

    // 1. The same hand in the page.
    const page = await browser.newPage();
    await page.open(`${url}?cheat&log`);
    await page.waitFor(`${logOf('text.log')}.length > 0`, 30000, 'the first text drawn');
    const screen = await play(page, out);
    check(screen.scale > 0, `the picture is shown (at ${screen.scale.toFixed(3)}x)`);
    await page.waitFor('Module.exitCode !== undefined', 10000, 'the game to end');
    check(await page.evaluate('Module.exitCode') === 0, 'the game ends with exit code 0');
    const text = await page.evaluate(`${logOf('text.log')}`);
    const pageText = stripTimes(text).join('\n');
    const headlessText = stripTimes(expected.text).join('\n');
    check(pageText === headlessText, `the page draws the same ${expected.text.length} texts`);
    if (pageText !== headlessText) {
      writeFileSync(join(out, 'page-text.log'), text.join('\n') + '\n');
      console.log(`  (the page's texts are in ${join(out, 'page-text.log')})`);
    }
    const tones = lines => lines.map(line => line.split(' ')[2]).join(' ');
    const sound = await page.evaluate(`${logOf('sound.log')}`);
    check(sound.length > 0 && tones(sound) === tones(expected.sound),
          `the page plays the same ${expected.sound.length} tones`);
    check(await page.evaluate('!!(WebHost.audio && WebHost.audio.state === "running")'),
          'sound runs after the first key');
    const uncaught = page.console.filter(line => line.startsWith('exception:'));
    check(uncaught.length === 0,
          `no uncaught errors after quitting${uncaught.length ? ': ' + uncaught[0] : ''}`);
    check(await page.evaluate(`[...document.querySelectorAll('#status button')]
                                   .some(b => b.textContent === 'Play again')`),
          'the page offers "Play again" after quitting');
    await page.send('Page.close').catch(() => {});

    // 2. Settings kept across a reload; the page's cost while the game waits.
    const second = await browser.newPage();
    await second.open(`${url}?log`);
    await second.waitFor(`${logOf('text.log')}.length > 0`, 30000, 'the first text drawn');
    await sleep(1000);
    await second.key('Space', ' ');
    await sleep(1000);
    const before = await second.metrics();
    await sleep(3000);
    const after = await second.metrics();
    const busy = (after.TaskDuration - before.TaskDuration) / ((after.Timestamp - before.Timestamp));
    console.log(`  the page's main thread was busy ${(busy * 100).toFixed(1)} % of 3 s at the table`);
    // Generous: a loaded machine stretches every task; scripts/measure gives the real figure.
    check(busy < 0.10, 'the page idles while the game waits at the table');
    await second.evaluate('window.saves = 0; Module.onFilesSaved = () => ++window.saves');
    for (const key of ['KeyO', 'KeyM', 'Escape']) {
      await second.key(key, key === 'Escape' ? '' : key.slice(3).toLowerCase());
      await sleep(1500);
    }
    await second.waitFor('window.saves > 0', 10000, 'the settings to be saved');
    await second.send('Page.reload');
    await second.waitFor(`${logOf('text.log')}.length > 0`, 30000, 'the first text after reload');
    await sleep(1000);
    await second.key('Space', ' ');
    await sleep(1000);
    await second.key('KeyO', 'o');
    await second.waitFor(`${logOf('text.log')}.some(l => / 300 275 0 default /.test(l))`, 10000,
                         'the options dialog');
    const limit = await second.evaluate(
        `${logOf('text.log')}.filter(l => / 300 275 0 default /.test(l)).pop()`);
    check(/ default 1$/.test(limit), `the discard limit set before the reload is kept (${limit})`);
    await second.send('Page.close').catch(() => {});

    await checkSizes(browser, url);
    await checkPointerAndLayout(browser, url);
    await withoutStorage(browser, url);
    await badRecord(browser, url);
    await offline(browser);
  } finally {
    await browser.close();
    server.close();
    if (!failures.length) rmSync(out, {recursive: true, force: true});
  }
  if (failures.length) {
    console.log(`web page: ${failures.length} check(s) failed; output kept in ${out}`);
    process.exit(1);
  }
  console.log('web page: every check passed');
}

main().catch(error => {
  console.error('web page:', error.message);
  process.exit(1);
});

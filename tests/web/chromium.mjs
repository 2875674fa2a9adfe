// A small DevTools-protocol client for a headless Chromium, spoken over the pipe that Chromium
// opens on file descriptors 3 and 4 (--remote-debugging-pipe): no network port, no packages.
import {spawn} from 'node:child_process';
import {mkdirSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

export class Chromium {
  static async launch(binary = process.env.CHROMIUM || '/usr/bin/chromium') {
    // The browser and the libraries it loads (sound, settings) write their own files under HOME
    // and the XDG folders: they get a scratch home of their own, removed with the profile.
    const scratch = mkdtempSync(join(tmpdir(), 'zorvadek-chromium-'));
    const home = join(scratch, 'home');
    const env = {...process.env, HOME: home, TMPDIR: join(scratch, 'tmp')};
    for (const [name, folder] of [['XDG_CONFIG_HOME', '.config'], ['XDG_CACHE_HOME', '.cache'],
                                  ['XDG_DATA_HOME', '.local/share'],
                                  ['XDG_STATE_HOME', '.local/state']]) {
      env[name] = join(home, folder);
    }
    env.XDG_RUNTIME_DIR = join(scratch, 'run');
    for (const folder of [home, env.TMPDIR, env.XDG_RUNTIME_DIR]) {
      mkdirSync(folder, {recursive: true, mode: 0o700});
    }
    const profile = join(scratch, 'profile');
    const args = [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run',
      '--no-default-browser-check', '--disable-gpu', '--mute-audio', '--no-sandbox',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--window-size=1400,1100', 'about:blank',
    ];
    const child = spawn(binary, args, {env, stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    // A run that ends without close (a failed check's process.exit) still leaves nothing.
    const removeScratch = () => rmSync(scratch, {recursive: true, force: true});
    process.once('exit', () => {
      child.kill('SIGKILL');
      removeScratch();
    });
    const browser = new Chromium(child, removeScratch);
    await browser.send('Target.getTargets');
    return browser;
  }

  constructor(child, removeScratch) {
    this.child = child;
    this.removeScratch = removeScratch;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = new Promise(resolve => child.on('exit', resolve));
    child.stderr.on('data', data => { this.stderr = (this.stderr + data).slice(-4000); });
    // Bytes are kept until a message is whole, so a character split between reads stays whole.
    let buffered = Buffer.alloc(0);
    child.stdio[4].on('data', data => {
      buffered = Buffer.concat([buffered, data]);
      let end;
      while ((end = buffered.indexOf(0)) >= 0) {
        const message = JSON.parse(buffered.subarray(0, end).toString('utf8'));
        buffered = buffered.subarray(end + 1);
        this.receive(message);
      }
    });
    child.on('exit', () => {
      for (const {reject} of this.waiting.values()) {
        reject(new Error('chromium ended: ' + this.stderr));
      }
      this.waiting.clear();
    });
  }

  receive(message) {
    if (message.id !== undefined) {
      const call = this.waiting.get(message.id);
      if (!call) return;
      this.waiting.delete(message.id);
      if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
      else call.resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, {resolve, reject, method});
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  async newPage() {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'});
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true});
    return new Page(this, sessionId);
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise(r => setTimeout(r, 3000))]);
    } catch (e) {
      // already gone
    }
    await Promise.race([this.exited, new Promise(r => setTimeout(r, 3000))]);
    this.child.kill('SIGKILL');
    this.removeScratch();
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    browser.listeners.push(message => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        this.console.push(message.params.args.map(a => a.value).join(' '));
      }
      if (message.method === 'Runtime.exceptionThrown') {
        this.console.push('exception: ' + JSON.stringify(message.params.exceptionDetails));
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async open(url) {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
    await this.send('Performance.enable');
    await this.send('Page.navigate', {url});
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate',
                                   {expression, awaitPromise: true, returnByValue: true});
    if (result.exceptionDetails) {
      throw new Error('page: ' + JSON.stringify(result.exceptionDetails));
    }
    return result.result.value;
  }

  // Polls expression until it is truthy; fails after timeoutMs with what it last returned.
  async waitFor(expression, timeoutMs = 20000, what = expression) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      // While the page is still loading, what the expression names may not exist yet.
      const value = await this.evaluate(expression).catch(() => undefined);
      if (value) return value;
      if (Date.now() > until) throw new Error(`page: waited ${timeoutMs} ms for ${what}`);
      await new Promise(r => setTimeout(r, 50));
    }
  }

  async key(code, text = '') {
    const common = {code, key: text || code, windowsVirtualKeyCode: 0};
    await this.send('Input.dispatchKeyEvent', {type: 'keyDown', ...common, text});
    await this.send('Input.dispatchKeyEvent', {type: 'keyUp', ...common});
  }

  async click(x, y) {
    await this.send('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y});
    const press = {x, y, button: 'left', clickCount: 1};
    await this.send('Input.dispatchMouseEvent', {type: 'mousePressed', ...press});
    await this.send('Input.dispatchMouseEvent', {type: 'mouseReleased', ...press});
  }

  async metrics() {
    const {metrics} = await this.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map(m => [m.name, m.value]));
  }
}

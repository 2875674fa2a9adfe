// A static file server for the page on 127.0.0.1 (a free port), for the tests and measurements.
import {readFileSync} from 'node:fs';
import http from 'node:http';
import {extname, join, resolve} from 'node:path';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

export function serve(directory) {
  const root = resolve(directory);
  const server = http.createServer((request, response) => {
    const path = new URL(request.url, 'http://page').pathname;
    const file = resolve(join(root, path === '/' ? 'index.html' : path));
    if (!file.startsWith(root + '/')) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = readFileSync(file);
      response.writeHead(200, {'content-type': kTypes[extname(file)] || 'application/octet-stream',
                               'cache-control': 'no-store'});
      response.end(body);
    } catch (e) {
      response.writeHead(404).end();
    }
  });
  return new Promise(done => server.listen(0, '127.0.0.1', () => {
    server.url = `http://127.0.0.1:${server.address().port}/index.html`;
    done(server);
  }));
}

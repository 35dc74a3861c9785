// Shared by the browser test and the web bench: the site served on 127.0.0.1, headless Chromium
// through playwright-core, a phone-sized touch context, and the game's probe.
'use strict';
const { spawn } = require('node:child_process');
const path = require('node:path');

// playwright-core is installed by scripts/web-test into build/web-deps/node.
const modules = path.resolve(process.env.SNOUT_WEB_NODE_MODULES || path.join(__dirname, '../../build/web-deps/node/node_modules'));
const { chromium } = require(path.join(modules, 'playwright-core'));

// Software WebGL2: there is no GPU here, and none in CI.
const kChromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];

function launchBrowser() {
  return chromium.launch({ executablePath: process.env.SNOUT_CHROMIUM || '/usr/bin/chromium', args: kChromiumArgs });
}

// A phone in portrait: 360x640 CSS pixels at twice the density, touch only.
// `extra` adds context options (a locale, say).
function phoneContext(browser, viewport = { width: 360, height: 640 }, deviceScaleFactor = 2, extra = {}) {
  return browser.newContext({ viewport, deviceScaleFactor, isMobile: true, hasTouch: true, ...extra });
}

// Starts tools/web/serve.py on a free port; resolves to { url, close }. With `log`, the server
// writes a line per answer to that file (path, status, body bytes).
function serveSite(dir, log) {
  return new Promise((resolve, reject) => {
    const server = spawn('/usr/bin/python3', [path.join(__dirname, '../../tools/web/serve.py'), dir, '0'], {
      env: { ...process.env, SNOUT_SERVE_QUIET: '1', ...(log ? { SNOUT_SERVE_LOG: path.resolve(log) } : {}) },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({ url: m[0], close: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error('the site server stopped (' + code + ')')));
  });
}

async function probe(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._snout_web_probe())));
}

module.exports = { launchBrowser, phoneContext, serveSite, probe };

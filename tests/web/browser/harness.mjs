// The browser tests' shared harness: a site serving a fresh sample database on a free loopback
// port, one headless Chromium (the system's) with a page at desktop width, and the checks every
// main page gets: screenshots at desktop and phone width, no sideways scrolling on a phone, and
// axe-core with no serious or critical violation.
//
//   import { startSite, checkPage, shoot } from './harness.mjs';
//   let site;
//   before(async () => { site = await startSite(); });
//   after(() => site.stop());
//   test('…', async () => { const { page } = site; await page.goto(site.url + '/people');
//                           await checkPage(page, 'people'); });
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const program = process.env.ORVANE_PROGRAM;
export const screenshots = process.env.ORVANE_SCREENSHOTS || join(tmpdir(), 'orvane-screenshots');
const chromiumPath = process.env.ORVANE_CHROMIUM || '/usr/bin/chromium';

export const desktop = { width: 1200, height: 900 };
export const phone = { width: 390, height: 844 };

async function loadPlaywright() {
  try {
    return await import('playwright-core');
  } catch (failure) {
    throw new Error('playwright-core is not installed in tests/web: run scripts/install-deps');
  }
}

// Starts `orvane serve` on the database (with `more` arguments) and resolves to the address it
// prints.
function serve(database, more = []) {
  return new Promise((resolve, reject) => {
    const server = spawn(program, ['serve', '--db', 'sqlite:' + database, '--port', '0', '--threads', '4', ...more], {
      env: { ...process.env, ORVANE_REPORT_HASH_KEY: randomBytes(32).toString('hex') },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const found = output.match(/the site is at (http:\/\/127\.0\.0\.1:\d+)\//);
      if (found) resolve({ server, url: found[1] });
    });
    server.on('exit', (code) => reject(new Error('orvane serve ended with ' + code + ': ' + output)));
  });
}

// A fresh sample database served by the built program, and a browser page at desktop width.
// `folder` is the test's own temporary folder (for downloads); `stop()` ends all of it. With
// `users` ({ name: password }), the site asks for a sign-in against those users.
export async function startSite({ users } = {}) {
  assert.ok(program, 'ORVANE_PROGRAM names the orvane program');
  const { chromium } = await loadPlaywright();
  const folder = mkdtempSync(join(tmpdir(), 'orvane-browser-'));
  mkdirSync(screenshots, { recursive: true });
  const database = join(folder, 'site.db');
  execFileSync(program, ['init-db', '--db', 'sqlite:' + database, '--sample']);
  const more = [];
  if (users) {
    const file = join(folder, 'users');
    for (const [name, password] of Object.entries(users)) {
      execFileSync(program, ['passwd', file, name], { input: password + '\n', stdio: ['pipe', 'ignore', 'inherit'] });
    }
    more.push('--users', file);
  }
  const { server, url } = await serve(database, more);
  let browser;
  try {
    browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
  } catch (failure) {
    // A browser that does not start leaves no site behind.
    server.kill('SIGTERM');
    rmSync(folder, { recursive: true, force: true });
    throw failure;
  }
  const context = await browser.newContext({ viewport: desktop });
  const page = await context.newPage();
  page.setDefaultTimeout(10000);
  return {
    url, page, context, browser, folder, database,
    async stop() {
      await browser.close();
      server.kill('SIGTERM');
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

// A full-page screenshot of what the page shows now, named for the page and the width.
export async function shoot(page, name) {
  await page.screenshot({ path: join(screenshots, name + '.png'), fullPage: true });
}

// Clicks a button that sends its form and resolves to the response of the page it leads to.
export async function submit(page, button) {
  const [response] = await Promise.all([page.waitForNavigation(), button.click()]);
  return response;
}

// Runs `work` with the page at the viewport, then puts the viewport back.
export async function atViewport(page, viewport, work) {
  const before = page.viewportSize();
  await page.setViewportSize(viewport);
  try {
    return await work();
  } finally {
    await page.setViewportSize(before);
  }
}

// Fails when the page is wider than its viewport, naming the elements that stick out, since a
// phone user would have to scroll sideways to reach them.
export async function assertNoSidewaysScroll(page) {
  const { scrollWidth, innerWidth, wide } = await page.evaluate(() => {
    const limit = window.innerWidth;
    const wide = [];
    for (const element of document.body.querySelectorAll('*')) {
      const box = element.getBoundingClientRect();
      if (box.right > limit + 0.5 && wide.length < 8) {
        const name = element.tagName.toLowerCase() + (element.id ? '#' + element.id : '') +
                     (element.className && typeof element.className === 'string'
                          ? '.' + element.className.trim().split(/\s+/).join('.') : '');
        wide.push(name + ' ends at ' + Math.round(box.right));
      }
    }
    return { scrollWidth: document.documentElement.scrollWidth, innerWidth: limit, wide };
  });
  assert.ok(scrollWidth <= innerWidth,
            `${page.url()} is ${scrollWidth} px wide in a ${innerWidth} px viewport: ${wide.join('; ')}`);
}

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// Runs axe-core on the page and fails on any violation of impact serious or critical. The site's
// Content-Security-Policy allows its own scripts only, so axe is evaluated through the browser's
// debugging channel rather than added as a script element.
export async function assertAccessible(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations
        .filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id} (${v.impact}): ${v.help} at ${v.nodes.slice(0, 5).map((n) => n.target.join(' ')).join(', ')}`);
  });
  assert.deepEqual(violations, [], `axe-core on ${page.url()}:\n${violations.join('\n')}`);
}

// The checks of a main page as it is loaded now: screenshots at desktop and phone width (taken
// first, so that a failure can be looked at), no sideways scrolling at either width, and axe-core
// at both widths (the narrow layout arranges the same content differently). The screenshots are
// NAME-desktop.png and NAME-phone.png.
export async function checkPage(page, name) {
  await shoot(page, name + '-desktop');
  await assertNoSidewaysScroll(page);
  await atViewport(page, phone, async () => {
    await shoot(page, name + '-phone');
    await assertNoSidewaysScroll(page);
    await assertAccessible(page);
  });
  await assertAccessible(page);
}

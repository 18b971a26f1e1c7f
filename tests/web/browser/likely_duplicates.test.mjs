// The likely duplicates in the browser: a new person typed with a typo meets the member they
// already are before anything is created, and the duplicate page lists the likely pairs of the
// whole database side by side; both pages at desktop and phone width.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { startSite, checkPage, shoot, atViewport, phone } from './harness.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// axe-core on one part of the page, failing on a serious or critical violation inside it.
async function assertPartAccessible(page, selector) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
  const violations = await page.evaluate(async (part) => {
    const result = await window.axe.run(part, { resultTypes: ['violations'] });
    return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id} (${v.impact}): ${v.help}`);
  }, selector);
  assert.deepEqual(violations, [], `axe-core on ${selector}`);
}

// Fails when the element reaches past the right edge of the viewport.
async function assertFits(page, selector) {
  const { right, width } = await page.$eval(selector, (element) => ({
    right: element.getBoundingClientRect().right, width: window.innerWidth }));
  assert.ok(right <= width + 0.5, `${selector} ends at ${Math.round(right)} in ${width} px`);
}

let served;

before(async () => { served = await startSite(); });
after(() => served?.stop());

test('the new-person check shows a typo\'d match with its reasons', async () => {
  const { page, url } = served;
  await page.goto(url + '/people/new');
  await page.fill('#Title', 'Mrs');
  await page.fill('#Forename', 'Margaret');
  await page.fill('#Surname', 'Whitfeld');
  await page.fill('#Add1', '14 Larkspur Close');
  await page.fill('#Town', 'Leeds');
  await page.fill('#PostCode', 'LS6 3QT');
  await page.click('button:has-text("Create the person")');
  const duplicates = page.locator('section.duplicates');
  await duplicates.waitFor();
  const text = await duplicates.textContent();
  assert.match(text, /101/);
  assert.match(text, /Mrs M A Whitfield/);
  assert.match(text, /LS6 3QT/);
  assert.match(text, /surname differs by one letter \(Whitfeld \/ Whitfield\)/);
  // The form below is the library's own markup, laid out as the library writes it; the matches
  // above it must read on a phone.
  await shoot(page, 'new-person-likely-match-desktop');
  await atViewport(page, phone, async () => {
    await shoot(page, 'new-person-likely-match-phone');
    await assertFits(page, 'section.duplicates');
    await assertPartAccessible(page, 'section.duplicates');
  });
  await assertPartAccessible(page, 'section.duplicates');
  // Following the match leads to the member's page; nothing was created.
  await page.click('section.duplicates >> text=Mrs M A Whitfield');
  await page.waitForURL(/\/people\/1$/);
});

test('the duplicate page lists the likely pairs side by side', async () => {
  const { page, url, database, folder } = served;
  // A second record of member 101, entered elsewhere with her name in capitals.
  execFileSync('sqlite3', [database,
    "INSERT INTO individual (individual_ref, forenames, surname, date_of_birth) VALUES " +
    "(900, 'Margaret Ann', 'WHITFIELD', '1958-04-17 00:00:00')"], { cwd: folder });
  await page.goto(url + '/duplicates');
  await page.click('button:has-text("List the likely duplicates")');
  const pair = page.locator('section.likely-pair');
  await pair.waitFor();
  const text = await pair.textContent();
  assert.match(text, /same date of birth; same surname; same forenames/);
  assert.match(text, /Mrs M A Whitfield/);
  assert.match(text, /Margaret Ann WHITFIELD/);
  await checkPage(page, 'likely-duplicates');
});

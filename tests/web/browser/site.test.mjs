// Browser tests of the reference site: one headless Chromium (the system's) against a site that
// serves a fresh sample database on a free loopback port. Each test walks a page as a person
// would; a screenshot of each main page goes to ORVANE_SCREENSHOTS.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { startSite, shoot as shootAs } from './harness.mjs';

let served;
let site;
let page;
let folder;

const shoot = (name) => shootAs(page, name);

before(async () => {
  served = await startSite();
  ({ page, folder, url: site } = served);
});

after(() => served?.stop());

test('a changed address replaces the old one, which is shown as ended', async () => {
  await page.goto(site + '/people');
  await shoot('people');
  await page.fill('#q', 'whitfield');
  await page.click('form.search button');
  await page.click('text=Mrs M A Whitfield');
  await page.waitForURL(/\/people\/1$/);
  await shoot('person');
  // The padlocks and ticks of the library's markup are the site's own pictures, and they load.
  const widths = await page.$$eval('img[src$=".gif"]', (images) => images.map((i) => i.naturalWidth));
  assert.ok(widths.length >= 2);
  assert.ok(widths.every((width) => width > 0));
  await page.click('section.addresses table >> text=Change');
  await page.waitForURL(/\/people\/1\/address\?link=2002$/);
  await shoot('address-form');
  await page.fill('#DisplayName', '');
  await page.fill('#Add1', '16 Larkspur Close');
  await page.click('button:has-text("Save address")');
  await page.waitForURL(/\/people\/1$/);
  assert.match(await page.textContent('.flash'), /The address is saved\./);
  const [current, ended] = await page.$$eval('section.addresses table.list',
                                             (tables) => tables.map((t) => t.textContent));
  assert.match(current, /16 Larkspur Close/);
  assert.doesNotMatch(current, /14 Larkspur Close/);
  assert.match(ended, /14 Larkspur Close/);
});

test('a required field left empty shows the message of the amendment', async () => {
  await page.goto(site + '/people/3/address');
  await page.fill('#PostCode', 'CF11 9HB');
  await page.click('button:has-text("Save address")');
  const errors = await page.textContent('.form-errors');
  assert.match(errors, /Address line 1: is a mandatory field\./);
  assert.match(errors, /Town\/City: is a mandatory field\./);
  assert.equal(await page.inputValue('#PostCode'), 'CF11 9HB');
});

test('the address finder fills the form from the house number and postcode', async () => {
  await page.goto(site + '/people/3/address');
  await page.fill('#Add1', '12');
  await page.fill('#PostCode', 'ls6 3qt');
  await page.click('#PafButton');
  await page.waitForFunction(() => document.querySelector('#Add1').value === '12 Larkspur Close');
  assert.equal(await page.inputValue('#Add2'), 'Headingley');
  assert.equal(await page.inputValue('#Town'), 'Leeds');
  assert.equal(await page.inputValue('#PostCode'), 'LS6 3QT');
});

test('label display mode shows the label names', async () => {
  await page.goto(site + '/settings');
  await shoot('settings');
  await page.check('#globalShowLabel');
  await page.click('button:has-text("Save settings")');
  await page.waitForURL(/\/settings$/);
  await page.goto(site + '/people/1/address?link=2002');
  assert.match(await page.textContent('table.form'), /\(General\/Address1\)/);
  await page.goto(site + '/settings');
  await page.uncheck('#globalShowLabel');
  await page.click('button:has-text("Save settings")');
  await page.goto(site + '/people/1/address?link=2002');
  assert.doesNotMatch(await page.textContent('table.form'), /\(General\/Address1\)/);
});

test('a form posted without its token is refused', async () => {
  await page.goto(site + '/settings');
  await page.$eval('input[name="_token"]', (token) => token.remove());
  const [response] = await Promise.all([
    page.waitForNavigation(),
    page.click('button:has-text("Save settings")'),
  ]);
  assert.equal(response.status(), 403);
  assert.match(await page.textContent('main'), /did not come from this site/);
});

test('creating a person who duplicates a member shows the match', async () => {
  await page.goto(site + '/people/new');
  await shoot('new-person');
  await page.fill('#Title', 'Mr');
  await page.fill('#Forename', 'Declan');
  await page.fill('#Surname', "O'Neil");
  await page.fill('#Add1', 'Flat 2');
  await page.fill('#Town', 'Cardiff');
  await page.fill('#PostCode', 'CF11 9HB');
  await page.click('button:has-text("Create the person")');
  const duplicates = await page.textContent('section.duplicates');
  assert.match(duplicates, /Mr D O'Neil/);
  await shoot('duplicates');
  const before = page.url();
  await page.click('button:has-text("Create the person all the same")');
  await page.waitForURL((url) => url.href !== before && /\/people\/\d+$/.test(url.pathname));
  assert.match(await page.textContent('.flash'), /The person is created\./);
});

test('the merged text names the recipient', async () => {
  await page.goto(site + '/mailmerge?group=1');
  await page.check('#recipient6001');
  await page.fill('#body', 'Dear ');
  await page.selectOption('#mergeField', '[Salutation]');
  await page.click('#insertField');
  assert.equal(await page.inputValue('#body'), 'Dear [Salutation]');
  await page.click('button:has-text("Merge")');
  // The answer opens at the merged texts, below the long form.
  await page.waitForURL(/\/mailmerge#merged$/);
  assert.ok(await page.evaluate(() => window.scrollY > 0));
  const merged = await page.textContent('section.merged-mail');
  assert.match(merged, /To: margaret\.whitfield@example\.com/);
  assert.match(merged, /Dear Mrs Whitfield/);
  await shoot('mailmerge');
});

test("the render link's report page shows every checksum valid and refuses a tampered link", async () => {
  await page.goto(site + '/reports/1');
  await shoot('report');
  await page.locator('tr', { hasText: 'Leeds members since 2020' }).locator('text=Render link').click();
  const url = await page.getAttribute('#renderLink', 'href');
  assert.match(url, /town=Leeds&PCheckSum/);
  await page.click('#renderLink');
  await page.waitForURL(/\/reports\/render\?/);
  assert.match(await page.textContent('main'), /Every checksum is valid/);
  assert.equal(await page.locator('.check-invalid').count(), 0);
  assert.equal(await page.locator('.check-valid').count(), 5);
  await shoot('report-page');
  const response = await page.goto(site + url.replace('town=Leeds', 'town=York'));
  assert.equal(response.status(), 403);
  assert.match(await page.textContent('main'), /has been changed or is incomplete/);
});

test('the CPD statement downloads as a docx', async () => {
  await page.goto(site + '/people/10');
  const [download] = await Promise.all([
    page.waitForEvent('download'),
    page.click('text=CPD statement (.docx)'),
  ]);
  assert.match(download.suggestedFilename(), /\.docx$/);
  const saved = join(folder, download.suggestedFilename());
  await download.saveAs(saved);
  const bytes = readFileSync(saved);
  assert.equal(bytes.subarray(0, 2).toString(), 'PK');
  assert.ok(bytes.includes(Buffer.from('word/document.xml')));
});

test('the tools answer', async () => {
  await page.goto(site + '/tools');
  await page.fill('#message', 'abc');
  await page.click('button:has-text("MD5 digest")');
  assert.match(await page.textContent('main'), /900150983cd24fb0d6963f7d28e17f72/);
  await shoot('tools');
});

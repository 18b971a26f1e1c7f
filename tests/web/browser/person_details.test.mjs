// A person's personal details corrected in the browser, and input that cannot be stored: the
// same form comes back with what was typed, the message beside the field and a summary on top.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPage, startSite } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

const details = 'form.details';

async function save(page) {
  const [response] = await Promise.all([
    page.waitForNavigation(),
    page.click(`${details} button[type=submit]`),
  ]);
  return response;
}

test('a date of birth that does not exist keeps everything typed and says why', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/1');
  await page.fill(`${details} #Honours`, 'OBE');
  await page.fill(`${details} #DOB`, '31-02-1990');
  const refused = await save(page);
  assert.equal(refused.status(), 422);
  assert.equal(await page.inputValue(`${details} #Honours`), 'OBE');
  assert.equal(await page.inputValue(`${details} #DOB`), '31-02-1990');
  assert.match(await page.textContent('.error-summary'), /31-02-1990 is no date/);
  assert.match(await page.textContent(`${details} #error-DOB`), /dd-mm-yyyy/);
  await checkPage(page, 'person-details-error');

  // The summary's link leads to the box to mend.
  await page.click('.error-summary a');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'DOB');
});

test('corrected details are saved and shown after a reload', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/1');
  await page.fill(`${details} #Honours`, 'OBE');
  await page.fill(`${details} #NINumber`, '');
  await page.fill(`${details} #DOB`, '18-04-1958');
  const saved = await save(page);
  assert.equal(saved.status(), 200);
  assert.match(page.url(), /\/people\/1$/);
  assert.match(await page.textContent('body'), /The personal details are saved\./);
  await page.reload();
  assert.equal(await page.inputValue(`${details} #Honours`), 'OBE');
  assert.equal(await page.inputValue(`${details} #NINumber`), '');
  assert.equal(await page.inputValue(`${details} #DOB`), '18-04-1958');
  assert.match(await page.textContent('h1'), /Mrs M A Whitfield OBE/);
});

test('a telephone number of letters is refused beside the new number', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/1');
  const form = page.locator('form.telephone').last();
  await form.locator('input[name=Telephone]').fill('abc');
  const [response] = await Promise.all([
    page.waitForNavigation(),
    form.locator('button[type=submit]').click(),
  ]);
  assert.equal(response.status(), 422);
  assert.match(await page.textContent('.error-summary'), /"abc" is no telephone number/);
  assert.match(await page.locator('form.telephone').last().textContent(), /"abc" is no telephone number/);
  // What was typed is back in its box, to be mended rather than typed again.
  assert.equal(await page.locator('form.telephone').last().locator('input[name=Telephone]').inputValue(), 'abc');
  await checkPage(page, 'person-telephone-error');
});

// A page instance's parameters are edited with a box of their type and saved in their stored
// form; a value of the wrong kind keeps the form with what was typed.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPage, startSite } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

async function save(page) {
  const [response] = await Promise.all([page.waitForNavigation(),
                                        page.click('form.report-parameters button[type=submit]')]);
  return response;
}

test('parameters are named by their prompts, edited with their own boxes and saved', async () => {
  const { page, url } = site;
  await page.goto(url + '/reports/1/pages/2');
  assert.equal(await page.getAttribute('#value2', 'type'), 'date');
  assert.equal(await page.getAttribute('#value3', 'type'), 'number');
  assert.equal(await page.getAttribute('#value4', 'type'), 'checkbox');
  assert.equal(await page.textContent('label[for=value4]'), 'Include lapsed members');
  await checkPage(page, 'report-parameters-form');

  await page.fill('#value1', '');
  await page.fill('#value2', '2019-05-06');
  await page.fill('#value3', '65');
  await page.check('#value4');
  const saved = await save(page);
  assert.equal(saved.status(), 200);
  const list = await page.textContent('main');
  assert.match(list, /The parameters are saved\./);
  assert.match(list, /Town \(empty for every town\): empty/);
  assert.match(list, /Members who joined on or after: 2019-05-06/);
  assert.match(list, /Include lapsed members: yes/);

  await page.goto(url + '/reports/1/pages/2');
  assert.equal(await page.inputValue('#value1'), '');
  assert.equal(await page.inputValue('#value2'), '2019-05-06');
  assert.equal(await page.inputValue('#value3'), '65');
  assert.ok(await page.isChecked('#value4'));
});

test('a number the report cannot read keeps the form with every typed value', async () => {
  const { page, url } = site;
  await page.goto(url + '/reports/1/pages/2');
  await page.fill('#value1', 'Wakefield');
  await page.fill('#value3', '1e3');
  await page.uncheck('#value4');
  const refused = await save(page);
  assert.equal(refused.status(), 422);
  assert.equal(await page.inputValue('#value1'), 'Wakefield');
  assert.equal(await page.inputValue('#value3'), '1e3');
  assert.ok(!(await page.isChecked('#value4')));
  assert.match(await page.textContent('#error-value3'), /Membership status is a number/);
  assert.equal(await page.getAttribute('#value3', 'aria-invalid'), 'true');
  assert.equal(await page.locator('.error-summary li').count(), 1);
  await checkPage(page, 'report-parameters-error');

  await page.goto(url + '/reports/1');
  assert.doesNotMatch(await page.textContent('main'), /Wakefield/);
});

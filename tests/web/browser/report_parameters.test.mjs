// A page instance's parameters are edited with a box of their type and saved in their stored
// form; a value of the wrong kind keeps the form with what was typed.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { atViewport, checkPage, phone, startSite } from './harness.mjs';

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

test('a date and time and an amount get their own boxes and are saved in their stored form', async () => {
  const { page, url, database } = site;
  // Kinds the sample's reports do not have: a date and time, and an amount.
  execFileSync('sqlite3', [database,
    "INSERT INTO report_parameter_definition (report_parameter_definition_ref, report_ref, parameter_name, " +
    "parameter_pass_name, parameter_default_value, parameter_value_type, parameter_order, parameter_prompt) VALUES " +
    "(7, 1, 'Renewal due', 'renewalDue', '2027-01-31 17:30:00', 2, 6, 'Renewal due by'), " +
    "(8, 1, 'Minimum fee', 'minimumFee', '12.50', 5, 7, 'Fee at least')"]);
  await page.goto(url + '/reports/1/pages/2');
  assert.equal(await page.getAttribute('#value7', 'type'), 'datetime-local');
  assert.equal(await page.inputValue('#value7'), '2027-01-31T17:30');
  assert.equal(await page.getAttribute('#value8', 'type'), 'number');
  assert.equal(await page.getAttribute('#value3', 'step'), 'any');
  await checkPage(page, 'report-parameters-kinds');

  await atViewport(page, phone, async () => {
    await page.fill('#value7', '2027-03-01T10:15');
    await page.fill('#value8', '19.99');
    await page.fill('#value3', '70.5');
    // The browser itself lets decimals through: the form is valid before it is sent.
    assert.ok(await page.evaluate(() => document.querySelector('form.report-parameters').checkValidity()));
    const saved = await save(page);
    assert.equal(saved.status(), 200);
  });
  const list = await page.textContent('main');
  assert.match(list, /Renewal due by: 2027-03-01 10:15:00/);
  assert.match(list, /Fee at least: 19\.99/);
  assert.match(list, /Membership status: 70\.5/);

  await page.goto(url + '/reports/1/pages/2');
  assert.equal(await page.inputValue('#value7'), '2027-03-01T10:15');
  assert.equal(await page.inputValue('#value8'), '19.99');
});

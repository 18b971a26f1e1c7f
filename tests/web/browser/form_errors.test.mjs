// Input a person can mend, on the settings page, the mail merge and the tools: the same form
// comes back (422) with what was typed, the message beside its field and a summary on top.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPage, startSite } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

async function submit(page, button) {
  const [response] = await Promise.all([page.waitForNavigation(), page.click(button)]);
  return response;
}

test('a setting of the wrong kind and a client address that is none keep the settings form', async () => {
  const { page, url } = site;
  await page.goto(url + '/settings');
  await page.fill('#globalNewUpdate', '-3');
  await page.fill('#globalLablesIPAddress', 'not an ip');
  const refused = await submit(page, 'form.settings button[type=submit]');
  assert.equal(refused.status(), 422);
  assert.equal(await page.inputValue('#globalNewUpdate'), '-3');
  assert.equal(await page.inputValue('#globalLablesIPAddress'), 'not an ip');
  assert.match(await page.textContent('#error-globalNewUpdate'), /whole number from 0 to 99/);
  assert.match(await page.textContent('#error-globalLablesIPAddress'), /one client address/);
  assert.equal(await page.getAttribute('#globalNewUpdate', 'aria-invalid'), 'true');
  assert.equal(await page.locator('.error-summary li').count(), 2);
  await checkPage(page, 'settings-error');
});

test('a mail merge without a recipient keeps the text', async () => {
  const { page, url } = site;
  await page.goto(url + '/mailmerge?group=1');
  await page.fill('#body', 'Dear [Salutation], typed with care');
  const refused = await submit(page, 'form.mailmerge button[type=submit]');
  assert.equal(refused.status(), 422);
  assert.equal(await page.inputValue('#body'), 'Dear [Salutation], typed with care');
  assert.match(await page.textContent('#recipients'), /Tick at least one recipient\./);
  await checkPage(page, 'mailmerge-error');
});

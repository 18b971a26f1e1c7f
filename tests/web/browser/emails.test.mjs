// A person's e-mail addresses in the browser: one added and made the main one, a malformed one
// refused beside its box with what was typed kept, one ended after a confirmation and then shown
// as history.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPage, startSite } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

async function submit(page, button) {
  const [response] = await Promise.all([page.waitForNavigation(), button.click()]);
  return response;
}

const newAddress = (page) => page.locator('form.email').last();

// The form that holds the focused control, and whether that control is its e-mail box described by
// the message beside it.
async function focusedBox(page) {
  return page.evaluate(() => {
    const box = document.activeElement;
    const message = box.form && box.form.querySelector('.field-error');
    return {
      form: box.form ? box.form.id : '',
      name: box.name,
      described: !!message && (box.getAttribute('aria-describedby') || '').split(' ').includes(message.id),
    };
  });
}

// Every box is "Email" to the library, so the summary's link must lead to the box of the form
// whose message it is, on a page with several such forms.
async function assertSummaryLeadsToBox(page, formId) {
  assert.ok((await page.locator('form.email').count()) > 1, 'a page with several e-mail forms');
  await page.click('.error-summary a');
  assert.deepEqual(await focusedBox(page), { form: formId, name: 'Email', described: true });
}

test('an address is added as the main one and shown in its own form', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/1');
  await newAddress(page).locator('input[name=Email]').fill('margaret@example.org');
  await newAddress(page).locator('input[name=main]').check();
  const added = await submit(page, newAddress(page).getByRole('button', { name: 'Add e-mail address' }));
  assert.equal(added.status(), 200);
  assert.match(await page.textContent('body'), /The e-mail address is added\./);
  const saved = page.locator('form.email').filter({ has: page.locator('input[value="margaret@example.org"]') });
  assert.equal(await saved.count(), 1);
  // The main address shows the tick as a picture, since it stays main until another is made main.
  assert.equal(await saved.locator('img[src$="tickbox_on.gif"]').count(), 1);
  await checkPage(page, 'person-emails');
});

test('a malformed address comes back beside its box with what was typed', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/1');
  await newAddress(page).locator('input[name=Email]').fill('margaret at example');
  const refused = await submit(page, newAddress(page).getByRole('button', { name: 'Add e-mail address' }));
  assert.equal(refused.status(), 422);
  assert.equal(await newAddress(page).locator('input[name=Email]').inputValue(), 'margaret at example');
  assert.match(await newAddress(page).textContent(), /is no e-mail address/);
  assert.match(await page.textContent('.error-summary'), /is no e-mail address/);
  await checkPage(page, 'person-email-error');
  await assertSummaryLeadsToBox(page, 'email-new');

  // A stored address that is changed into a malformed one: the summary leads to its own form.
  await page.goto(url + '/people/1');
  const stored = page.locator('form.email').filter({ has: page.locator('input[value="margaret@example.org"]') });
  const storedId = await stored.getAttribute('id');
  await stored.locator('input[name=Email]').fill('margaret@');
  const changed = await submit(page, stored.getByRole('button', { name: 'Save e-mail address' }));
  assert.equal(changed.status(), 422);
  assert.equal(await page.inputValue(`form#${storedId} input[name=Email]`), 'margaret@');
  await assertSummaryLeadsToBox(page, storedId);
});

test('an address is ended after a confirmation and listed with its end date', async () => {
  const { page, url } = site;
  await page.goto(url + '/people/1');
  const saved = page.locator('form.email').filter({ has: page.locator('input[value="margaret@example.org"]') });
  const asked = await submit(page, saved.getByRole('button', { name: 'End this e-mail address' }));
  assert.equal(asked.status(), 200);
  assert.match(await page.textContent('main'), /End the e-mail address margaret@example.org/);
  await checkPage(page, 'person-email-end');
  const ended = await submit(page, page.getByRole('button', { name: 'Yes, end the e-mail address' }));
  assert.equal(ended.status(), 200);
  assert.match(await page.textContent('body'), /The e-mail address is ended\./);
  assert.equal(await page.locator('form.email input[value="margaret@example.org"]').count(), 0);
  const history = page.locator('h3:has-text("Ended e-mail addresses") + table');
  assert.match(await history.textContent(), /margaret@example\.org.*\d{2} \w{3} \d{4}/s);
});

test('an organisation gets an address of its own on its page', async () => {
  const { page, url } = site;
  await page.goto(url + '/organisations');
  await Promise.all([page.waitForNavigation(), page.locator('table a[href^="/organisations/"]').first().click()]);
  await newAddress(page).locator('input[name=Email]').fill('office@example.org');
  const added = await submit(page, newAddress(page).getByRole('button', { name: 'Add e-mail address' }));
  assert.equal(added.status(), 200);
  assert.match(await page.textContent('body'), /The e-mail address is added\./);
  assert.equal(await page.locator('form.email input[value="office@example.org"]').count(), 1);
  await checkPage(page, 'organisation-emails');
});

test('a contact keeps addresses of its own, with the summary leading to the box to mend', async () => {
  const { page, url } = site;
  await page.goto(url + '/contacts/712');
  await newAddress(page).locator('input[name=Email]').fill('declan@brackenridge.example.com');
  await newAddress(page).locator('input[name=main]').check();
  const added = await submit(page, newAddress(page).getByRole('button', { name: 'Add e-mail address' }));
  assert.equal(added.status(), 200);
  assert.match(await page.textContent('body'), /The e-mail address is added\./);
  assert.equal(await page.locator('form.email input[value="declan@brackenridge.example.com"]').count(), 1);
  await checkPage(page, 'contact-emails');

  await newAddress(page).locator('input[name=Email]').fill('finance at brackenridge');
  const refused = await submit(page, newAddress(page).getByRole('button', { name: 'Add e-mail address' }));
  assert.equal(refused.status(), 422);
  assert.equal(await newAddress(page).locator('input[name=Email]').inputValue(), 'finance at brackenridge');
  await checkPage(page, 'contact-email-error');
  await assertSummaryLeadsToBox(page, 'email-new');

  // The person's own page does not list the contact's address.
  await page.goto(url + '/people/2');
  assert.equal(await page.locator('form.email input[value="declan@brackenridge.example.com"]').count(), 0);

  await page.goto(url + '/contacts/712');
  const saved = page.locator('form.email').filter({ has: page.locator('input[value="declan@brackenridge.example.com"]') });
  await submit(page, saved.getByRole('button', { name: 'End this e-mail address' }));
  const ended = await submit(page, page.getByRole('button', { name: 'Yes, end the e-mail address' }));
  assert.equal(ended.status(), 200);
  assert.match(page.url(), /\/contacts\/712$/);
  const history = page.locator('h3:has-text("Ended e-mail addresses") + table');
  assert.match(await history.textContent(), /declan@brackenridge\.example\.com.*\d{2} \w{3} \d{4}/s);
  await checkPage(page, 'contact-email-history');
});

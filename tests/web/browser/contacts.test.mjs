// A contact added by the person's name, with the list offering the people who match what is
// typed; the same person refused a second time; the contact ended after confirming it, from its
// own page or from the organisation's list.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPage, startSite } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

async function addContact(page, typed) {
  await page.fill('form.add-contact #person', typed);
  await page.fill('form.add-contact #jobTitle', 'Adviser');
  const [response] = await Promise.all([
    page.waitForNavigation(),
    page.click('form.add-contact button[type=submit]'),
  ]);
  return response;
}

test('a contact is added by name, refused twice, and ended after a confirmation', async () => {
  const { page, url } = site;
  await page.goto(url + '/organisations/505');
  // The list carries nobody until something is typed, then the matches of the typing.
  assert.equal(await page.locator('#person-choices option').count(), 0);
  await page.locator('form.add-contact #person').pressSequentially('Whitf');
  await page.waitForFunction(() =>
    [...document.querySelectorAll('#person-choices option')].some((o) => o.value === 'Mrs M A Whitfield, member 101'));
  await checkPage(page, 'organisation-contacts');

  const added = await addContact(page, 'Margaret Whitfield');
  assert.equal(added.status(), 200);
  assert.match(page.url(), /\/contacts\/\d+$/);
  assert.match(await page.textContent('body'), /The contact is added\./);
  const contactPage = page.url();

  await page.goto(url + '/organisations/505');
  const refused = await addContact(page, 'Mrs M A Whitfield, member 101');
  assert.equal(refused.status(), 422);
  assert.match(await page.textContent('.error-summary'), /already a contact/);
  assert.equal(await page.inputValue('form.add-contact #person'), 'Mrs M A Whitfield, member 101');
  await checkPage(page, 'organisation-contact-refused');

  await page.goto(contactPage);
  await Promise.all([page.waitForNavigation(), page.click('form.end-contact button')]);
  assert.match(await page.textContent('body'), /End Mrs M A Whitfield as a contact/);
  await checkPage(page, 'end-contact');
  await Promise.all([page.waitForNavigation(), page.click('form.end-contact button')]);
  assert.match(page.url(), /\/organisations\/505$/);
  assert.match(await page.textContent('body'), /The contact is ended\./);
});

test("a contact is ended from the organisation's list, and an ended main contact reads as former", async () => {
  const { page, url } = site;
  await page.goto(url + '/organisations/501');
  const row = page.locator('table.list tr', { hasText: 'Mr G L Jones' });
  assert.match(await row.textContent(), /Main contact/);
  await Promise.all([page.waitForNavigation(), row.locator('form.end-contact button').click()]);
  assert.match(await page.textContent('main'), /End Mr G L Jones as a contact of Pennine Valley Surveyors Ltd\?/);
  await Promise.all([page.waitForNavigation(), page.click('main form.end-contact button')]);
  assert.match(page.url(), /\/organisations\/501$/);
  const ended = page.locator('table.list tr', { hasText: 'Mr G L Jones' });
  assert.match(await ended.textContent(), /Former/);
  assert.doesNotMatch(await ended.textContent(), /Main contact/);
  assert.equal(await ended.locator('form.end-contact').count(), 0);
  assert.equal(await page.locator('table.list tr', { hasText: 'Ms F McAllister' }).locator('form.end-contact').count(), 1);
});

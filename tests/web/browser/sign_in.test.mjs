// A site that asks for a sign-in: the sign-in page at desktop and phone width, a wrong password
// refused with the user name kept, the page first asked for reached after signing in, and signing
// out leading back to the sign-in page.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPage, startSite, submit } from './harness.mjs';

let site;

before(async () => {
  site = await startSite({ users: { office: 'correct horse battery' } });
});

after(() => site?.stop());

test('a person signs in, reaches the page they asked for, and signs out', async () => {
  const { page, url } = site;
  await page.goto(url + '/organisations/501');
  assert.match(page.url(), /\/login\?next=%2Forganisations%2F501$/);
  await checkPage(page, 'sign-in');

  await page.fill('#user', 'office');
  await page.fill('#password', 'wrong horse');
  const refused = await submit(page, page.locator('form.sign-in button[type=submit]'));
  assert.equal(refused.status(), 401);
  assert.match(await page.textContent('form.sign-in'), /Unknown user name or wrong password\./);
  assert.equal(await page.inputValue('#user'), 'office');
  assert.equal(await page.inputValue('#password'), '');
  await checkPage(page, 'sign-in-refused');

  await page.fill('#password', 'correct horse battery');
  const signedIn = await submit(page, page.locator('form.sign-in button[type=submit]'));
  assert.equal(signedIn.status(), 200);
  assert.match(page.url(), /\/organisations\/501$/);
  assert.match(await page.textContent('header'), /office/);

  await submit(page, page.locator('form.signout button'));
  await page.goto(url + '/people');
  assert.match(page.url(), /\/login\?next=%2Fpeople$/);
});

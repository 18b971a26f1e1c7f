// Ending an address in the browser: its row on the owner's page and its own page offer it, a page
// asks to confirm it, "No" leads back with nothing changed, "Yes" lists it as ended. Done at
// desktop and phone width.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { atViewport, checkPage, phone, startSite, submit } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

const currentTable = (page) => page.locator('section.addresses h3:text-is("Current") + table');
const endedTable = (page) => page.locator('section.addresses h3:text-is("Ended") + table');

test('"No, keep the address" leads back with the address still current', async () => {
  const { page, url } = site;
  // Asked from the address's row on the person's page.
  await page.goto(url + '/people/2');
  const asked = await submit(page, currentTable(page).getByRole('button', { name: 'End' }));
  assert.equal(asked.status(), 200);
  assert.match(await page.textContent('main'), /End this address of .+: .+\? It stays on the person's page as an ended address\./);
  await checkPage(page, 'address-end');
  await Promise.all([page.waitForNavigation(), page.getByRole('link', { name: 'No, keep the address' }).click()]);
  assert.equal(new URL(page.url()).pathname, '/people/2');
  assert.equal(await currentTable(page).locator('tbody tr').count(), 1);
  assert.doesNotMatch(await page.textContent('main'), /The address is ended/);
});

test('an address is ended after its confirmation on a phone, and listed as ended', async () => {
  const { page, url } = site;
  await atViewport(page, phone, async () => {
    await page.goto(url + '/people/1');
    const before = await endedTable(page).locator('tbody tr').count();
    await Promise.all([page.waitForNavigation(),
                       currentTable(page).getByRole('link', { name: 'Change' }).first().click()]);
    await submit(page, page.getByRole('button', { name: 'End this address' }));
    assert.match(await page.textContent('main'), /End this address of Mrs M A Whitfield: 14 Larkspur Close, Headingley, Leeds/);
    const ended = await submit(page, page.getByRole('button', { name: 'Yes, end the address' }));
    assert.equal(ended.status(), 200);
    assert.equal(new URL(page.url()).pathname, '/people/1');
    assert.match(await page.textContent('.flash'), /The address is ended\./);
    assert.match(await page.textContent('section.addresses'), /No current address\./);
    assert.equal(await endedTable(page).locator('tbody tr').count(), before + 1);
    assert.match(await endedTable(page).textContent(), /14 Larkspur Close/);
  });
  await checkPage(page, 'address-ended');
});

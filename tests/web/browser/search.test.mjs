// The people and organisation searches as a person types them: names in either order, a member
// number, a postcode however it is written, an e-mail address, accents left out, and characters
// that patterns treat specially taken as typed; the count, the numbered pages and a page past the
// last.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { checkPage, startSite } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

async function search(page, list, typed) {
  await page.goto(site.url + list);
  await page.fill('form.search #q', typed);
  await Promise.all([page.waitForNavigation(), page.click('form.search button')]);
  const names = await page.$$eval('table.list tbody tr td:first-child', (cells) => cells.map((c) => c.textContent));
  const count = (await page.textContent('.list-count')).trim();
  return { names, count };
}

test('people are found however the office writes what it knows of them', async () => {
  const { page } = site;
  const cases = [
    ['Margaret Whitfield', 'Mrs M A Whitfield'],
    ['whitfield margaret', 'Mrs M A Whitfield'],
    ['101', 'Mrs M A Whitfield'],
    ['ls63qt', 'Mrs M A Whitfield'],
    ['LS6 3QT', 'Mrs M A Whitfield'],
    ['margaret.whitfield@example.com', 'Mrs M A Whitfield'],
    ['muller', 'Mr S Müller'],
  ];
  for (const [typed, name] of cases) {
    const found = await search(page, '/people', typed);
    assert.deepEqual(found.names, [name], typed);
    assert.equal(found.count, '1 person found', typed);
  }
  for (const typed of ['%', '_']) {
    const found = await search(page, '/people', typed);
    assert.deepEqual(found.names, [], typed);
    assert.match(await page.textContent('main'), /Nobody matches the search\./, typed);
  }
  // A quote is a letter of a name like any other.
  const quoted = await search(page, '/people', "'");
  assert.deepEqual(quoted.names, ["Mrs E G D'Arcy", "Mr D O'Neil", "Ms N O'Sullivan"]);
  assert.equal(quoted.count, '3 people found');
  await search(page, '/people', 'Müller');
  await checkPage(page, 'people-search-accent');
});

test('organisations are found by name in any order and by member number', async () => {
  const { page } = site;
  for (const typed of ['engineering brackenridge', '204']) {
    const found = await search(page, '/organisations', typed);
    assert.deepEqual(found.names, ['Brackenridge Engineering plc'], typed);
  }
});

test('the list counts what it finds, numbers its pages and has no page past the last', async () => {
  const { page, url } = site;
  await page.goto(url + '/people');
  assert.match(await page.textContent('.list-count'), /^\d+ people, page 1 of 2$/);
  await Promise.all([page.waitForNavigation(), page.click('nav.pager a[aria-label="Page 2"]')]);
  assert.match(await page.textContent('.list-count'), /page 2 of 2$/);
  assert.equal(await page.textContent('nav.pager [aria-current="page"]'), '2');
  const past = await page.goto(url + '/people?page=99');
  assert.equal(past.status(), 404);
  assert.match(await page.textContent('main'), /There is no page 99 of this list: it has 2 pages\./);
  await checkPage(page, 'people-no-such-page');
});

// The report page of a verified render link shows the report itself, as a table and as a CSV
// download, for both sample reports.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { checkPage, startSite } from './harness.mjs';

let site;

before(async () => {
  site = await startSite();
});

after(() => site?.stop());

const resultRows = (page) =>
  page.$$eval('table.report-result tbody tr',
              (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));

// Opens the render link of the page instance named `instance` on the report's page.
async function openReportPage(page, url, report, instance) {
  await page.goto(url + '/reports/' + report);
  await page.locator('tr', { hasText: instance }).locator('text=Render link').click();
  await page.click('#renderLink');
  await page.waitForURL(/\/reports\/render\?/);
  assert.match(await page.textContent('main'), /Every checksum is valid/);
}

test('the membership list by town shows the members its parameters choose, and downloads as CSV', async () => {
  const { page, url, folder } = site;
  await openReportPage(page, url, 1, 'Leeds members since 2020');
  assert.match(await page.textContent('main h2'), /Members in Leeds on the books since 2020-01-01/);
  assert.deepEqual(await resultRows(page), [['117', 'Mr O J Thornton', 'Leeds', 'Active', '02 Sep 2024']]);
  await checkPage(page, 'report-result');

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('text=Download as CSV')]);
  assert.equal(download.suggestedFilename(), 'report.csv');
  const saved = join(folder, 'report.csv');
  await download.saveAs(saved);
  assert.equal(readFileSync(saved, 'utf8'),
               'Member number,Name,Town,Status,Since\r\n117,Mr O J Thornton,Leeds,Active,02 Sep 2024\r\n');
});

test('the organisation telephone list shows every current number of each organisation', async () => {
  const { page, url } = site;
  await page.goto(url + '/reports/2');
  await page.fill('#pageName', 'Every organisation');
  await page.click('button:has-text("Create")');
  await openReportPage(page, url, 2, 'Every organisation');
  const rows = await resultRows(page);
  const pennine = rows.filter((row) => row[0] === 'Pennine Valley Surveyors Ltd');
  assert.deepEqual(pennine, [
    ['Pennine Valley Surveyors Ltd', 'Private limited company', pennine[0]?.[2], '0113 496 0500', 'Yes'],
    ['Pennine Valley Surveyors Ltd', 'Private limited company', pennine[1]?.[2], '0113 496 0501', 'Yes'],
  ]);
  assert.ok(!rows.some((row) => row[3] === '01709 960 400'), 'an ended number is not listed');
  await checkPage(page, 'report-telephones');
});

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { manualClock } from '../../common/clock.js';
import { sendJson } from '../../common/http.js';
import { startServices } from '../../common/ServiceHost.js';
import { testConfig } from '../support/testConfig.js';

// A service that answers one path, and records when it is told its address and closed.
function fakeModule(path, events) {
  return {
    migrations: [{ id: `fake${path.replaceAll('/', '-')}/001`, sql: `CREATE TABLE t${path.replaceAll('/', '_')} (id TEXT)` }],
    createService: async () => ({
      async handle(req, res, url) {
        if (url.pathname === `${path}/fail`) throw new Error('SELECT secret FROM inner_table');
        if (url.pathname !== path) return false;
        sendJson(res, 200, { path });
        return true;
      },
      listening: (baseUrl) => events.push(`listening ${path} ${baseUrl}`),
      close: async () => events.push(`closed ${path}`),
    }),
  };
}

let env;
let host;
const events = [];
const logged = [];

before(async () => {
  env = testConfig();
  host = await startServices({
    config: env.config,
    clock: manualClock(),
    log: (line) => logged.push(line),
    entries: [
      { name: 'front', port: 0, group: 'a', module: fakeModule('/front', events) },
      { name: 'beside', port: 0, group: 'a', module: fakeModule('/beside', events) },
      { name: 'apart', port: 0, group: 'b', module: fakeModule('/apart', events) },
    ],
  });
});
after(() => env.cleanup());

test('services of one group share a server, others get their own; unknown paths are 404', async () => {
  assert.equal(host.urls.front, host.urls.beside);
  assert.notEqual(host.urls.front, host.urls.apart);
  assert.match(host.urls.front, /^http:\/\/127\.0\.0\.1:\d+$/);
  assert.deepEqual(await (await fetch(`${host.urls.front}/beside`)).json(), { path: '/beside' });
  assert.equal((await fetch(`${host.urls.front}/apart`)).status, 404);
  assert.equal((await fetch(`${host.urls.apart}/apart`)).status, 200);
  assert.ok(events.includes(`listening /front ${host.urls.front}`));
});

test('a failing handler answers 500 without details and the failure is logged', async () => {
  const response = await fetch(`${host.urls.front}/front/fail`);
  assert.equal(response.status, 500);
  assert.deepEqual(await response.json(), { message: 'internal error' });
  assert.ok(logged.some((line) => line.includes('inner_table')));
});

test('closing stops the servers and every service', async () => {
  const url = host.urls.apart;
  await host.close();
  assert.deepEqual(events.filter((event) => event.startsWith('closed')).sort(), ['closed /apart', 'closed /beside', 'closed /front']);
  await assert.rejects(fetch(`${url}/apart`));
});

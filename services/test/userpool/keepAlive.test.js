// The pool's test client and a server that closes idle connections: a burst of calls sent after the
// client's own work kept it busy for longer than the server keeps an idle connection open (as the SRP
// arithmetic of the lockout test's 60 proofs does on a loaded machine) is answered in full; none is cut
// off by the server closing the kept-alive connection it was sent on.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { systemClock } from '../../common/clock.js';
import { poolNameOf, userPoolSettings } from '../../userpool/settings.js';
import { serviceProcesses } from '../support/serviceProcesses.js';
import { testConfig } from '../support/testConfig.js';
import { poolClient } from './poolHarness.js';

const serverIdleMs = 5000; // the hosts' keepAliveTimeout
const processes = serviceProcesses();
let env;
let client;

before(async () => {
  env = testConfig({ SKYWARD_AUTO_CONFIRM: '1' });
  const { userpool } = await processes.start(env.env, ['userpool']);
  client = poolClient({
    endpoint: `${userpool}/`,
    clientId: userPoolSettings.clientId.default,
    poolName: poolNameOf(userPoolSettings.poolId.default),
    clock: systemClock,
  });
});

after(async () => {
  await processes.stopAll();
  await env?.cleanup();
});

function busyFor(ms) {
  const until = Date.now() + ms;
  while (Date.now() < until);
}

test('a burst after the client was busy longer than the server keeps an idle connection is answered in full', async () => {
  for (let i = 0; i < 5; i++) assert.equal((await client.signUp(`busy${i}@example.com`)).status, 200);
  busyFor(serverIdleMs + 1000);
  const answers = await Promise.all(Array.from({ length: 20 }, (_, i) => client.signUp(`after-busy${i}@example.com`)));
  assert.deepEqual(answers.map((answer) => answer.status), Array(20).fill(200));
});

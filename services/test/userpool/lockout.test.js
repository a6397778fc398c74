// The lockout holds whatever the concurrency: 60 proofs sent at once (59 wrong, the last right), to one
// server process and to two processes on one database (the PostgreSQL schema, or the SQLite file of one
// data directory). At most the lockout's number of wrong proofs is checked ("Incorrect username or
// password."); the others, the right one included, are refused unchecked ("Password attempts
// exceeded"). The same for ChangePassword's previous password.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { systemClock } from '../../common/clock.js';
import { poolNameOf } from '../../userpool/settings.js';
import { serviceProcesses } from '../support/serviceProcesses.js';
import { testConfig } from '../support/testConfig.js';
import { poolClient, startPool, strongPassword } from './poolHarness.js';

const sent = 60;
const lockout = 5;
const wrongPassword = 'Wrong1Password';
const checked = 'Incorrect username or password.';
const unchecked = 'Password attempts exceeded';

const processes = serviceProcesses();
let env;
let pool; // in this process, on a clock that stands still
let clients; // one per server process, on the wall clock

before(async () => {
  pool = await startPool({ settings: { autoConfirm: true, lockoutAfterFailures: lockout } });
  env = testConfig({ SKYWARD_AUTO_CONFIRM: '1', SKYWARD_LOCKOUT_AFTER_FAILURES: String(lockout) });
  const urls = [];
  for (let i = 0; i < 2; i++) urls.push((await processes.start(env.env, ['userpool'])).userpool);
  clients = urls.map((url) => poolClient({ endpoint: `${url}/`, clientId: pool.clientId, poolName: poolNameOf(pool.settings.poolId), clock: systemClock }));
});

after(async () => {
  await processes.stopAll();
  await env?.cleanup();
  await pool?.close();
});

// How many more wrong proofs a burst of `ms` may see checked on the wall clock: the first lock lasts
// 1 s, the next 2 s, 4 s ..., so k more are possible only after 2^k - 1 seconds.
const lockWindowsIn = (ms) => Math.floor(Math.log2(ms / 1000 + 1));

// Sends every request of `requests` (functions starting one request each) at once, the right one last;
// resolves to the counts of the answers' messages and how long the burst took.
async function burst(requests) {
  const started = Date.now();
  const answers = await Promise.all(requests.map((send) => send()));
  const elapsed = Date.now() - started;
  const messages = answers.map((answer) => (answer.status === 200 ? 'tokens' : answer.body.message));
  return {
    elapsed,
    wrongChecked: messages.slice(0, -1).filter((message) => message === checked).length,
    right: messages[messages.length - 1],
    others: messages.filter((message) => ![checked, unchecked, 'tokens'].includes(message)),
  };
}

// The sign-in burst over `via` (clients, used in turn): challenges and proofs are made first, then
// all answers go at once.
async function signInBurst(via, email) {
  const challenges = [];
  for (let i = 0; i < sent; i++) challenges.push(await via[i % via.length].challenge(email));
  const proofs = challenges.map((challenge, i) => via[i % via.length].responses(challenge, i === sent - 1 ? strongPassword : wrongPassword));
  return burst(proofs.map((responses, i) => () => via[i % via.length].respond(responses)));
}

async function changePasswordBurst(via, email) {
  const signedIn = await via[0].signIn(email);
  assert.equal(signedIn.status, 200);
  const token = signedIn.body.AuthenticationResult.AccessToken;
  return burst(
    Array.from({ length: sent }, (_, i) => () =>
      via[i % via.length].call('ChangePassword', {
        AccessToken: token,
        PreviousPassword: i === sent - 1 ? strongPassword : wrongPassword,
        ProposedPassword: 'Changed1Password',
      }),
    ),
  );
}

function judge(t, what, outcome, { wallClock }) {
  const allowed = lockout + (wallClock ? lockWindowsIn(outcome.elapsed) : 0);
  t.diagnostic(`${what}: ${outcome.wrongChecked} wrong proofs checked of ${sent} sent at once (${outcome.elapsed} ms)`);
  assert.deepEqual(outcome.others, [], 'only the two lockout answers');
  assert.ok(outcome.wrongChecked <= allowed, `${outcome.wrongChecked} wrong proofs checked, at most ${allowed} allowed`);
  if (allowed === lockout) assert.equal(outcome.right, unchecked, 'the right proof came after the lockout');
}

test('one process: at most the lockout\'s number of wrong sign-in proofs sent at once is checked', async (t) => {
  const email = 'burst-one@example.com';
  await pool.signUp(email);
  judge(t, 'sign-in, one process', await signInBurst([pool], email), { wallClock: false });
  const row = await pool.context.storage.read((tx) => tx.get('SELECT failed_attempts FROM userpool_users WHERE email = ?', [email]));
  assert.equal(row.failed_attempts, lockout);
});

test('one process: at most the lockout\'s number of wrong previous passwords is checked', async (t) => {
  const email = 'burst-change@example.com';
  await pool.signUp(email);
  judge(t, 'ChangePassword, one process', await changePasswordBurst([pool], email), { wallClock: false });
  pool.clock.advance(pool.settings.lockoutMaxSeconds * 1000);
  assert.equal((await pool.signIn(email)).status, 200, 'the password is unchanged');
});

test('two processes on one database: at most the lockout\'s number of wrong sign-in proofs is checked', async (t) => {
  const email = 'burst-two@example.com';
  assert.equal((await clients[0].signUp(email)).status, 200);
  judge(t, 'sign-in, two processes', await signInBurst(clients, email), { wallClock: true });
});

test('two processes on one database: at most the lockout\'s number of wrong previous passwords is checked', async (t) => {
  const email = 'burst-two-change@example.com';
  assert.equal((await clients[1].signUp(email)).status, 200);
  judge(t, 'ChangePassword, two processes', await changePasswordBurst(clients, email), { wallClock: true });
});

// Sign-up: the new user and its marketplace player, the password policy and malformed requests.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expectError, startPool, strongPassword } from './poolHarness.js';

let pool;
before(async () => {
  pool = await startPool({ settings: { autoConfirm: true }, withMarketplace: true });
});
after(() => pool.close());

test('signing up answers a confirmed user with its id and makes its marketplace player', async () => {
  const answer = await pool.signUp('pilot.one@example.com');
  assert.equal(answer.status, 200);
  assert.equal(answer.body.UserConfirmed, true);
  assert.match(answer.body.UserSub, /^[0-9a-f-]{36}$/);
  const player = await pool.context.storage.read((tx) =>
    tx.get('SELECT screen_name FROM market_players WHERE id = ?', [answer.body.UserSub]),
  );
  assert.equal(player.screen_name, 'pilot.one');
});

test('the password is never stored, only a salt and a verifier', async () => {
  const password = 'Unique9PasswordText';
  await pool.signUp('pilot.two@example.com', password);
  const rows = await pool.context.storage.read((tx) => tx.all('SELECT * FROM userpool_users'));
  for (const row of rows) assert.ok(!JSON.stringify(row).includes(password));
  assert.ok(rows.every((row) => /^[0-9a-f]+$/.test(row.salt) && /^[0-9a-f]+$/.test(row.verifier)));
});

test('a user name taken in any case is refused', async () => {
  await pool.signUp('Taken@Example.com');
  expectError(assert, await pool.signUp('taken@example.COM'), 'UsernameExistsException', 'User already exists');
});

const badPasswords = [
  ['Short1a', 'Password not long enough'],
  ['alllowercase1', 'Password must have uppercase characters'],
  ['ALLUPPERCASE1', 'Password must have lowercase characters'],
  ['NoDigitsHere', 'Password must have numeric characters'],
];
for (const [password, reason] of badPasswords) {
  test(`the policy refuses "${password}": ${reason}`, async () => {
    expectError(assert, await pool.signUp(`policy-${password}@example.com`, password), 'InvalidPasswordException',
      `Password did not conform with policy: ${reason}`);
  });
}

test('exactly the minimum length passes the policy', async () => {
  assert.equal((await pool.signUp('eight@example.com', 'Abcdef12')).status, 200);
});

test('requests that are not well formed get the protocol\'s error types', async () => {
  expectError(assert, await pool.call('SignUp', { ClientId: 'someoneelse', Username: 'a@b.c', Password: strongPassword }),
    'ResourceNotFoundException');
  expectError(assert, await pool.call('SignUp', { ClientId: pool.clientId, Password: strongPassword }),
    'InvalidParameterException', 'Missing required parameter Username');
  expectError(assert, await pool.call('SignUp', { ClientId: pool.clientId, Username: 'no-address', Password: strongPassword }),
    'InvalidParameterException');
  expectError(assert, await pool.call('SignUp', { ClientId: pool.clientId, Username: 42, Password: strongPassword }),
    'InvalidParameterException', 'Invalid value for parameter Username');
  expectError(assert, await pool.call('SignUp', null, { body: '{"ClientId":' }), 'SerializationException');
  expectError(assert, await pool.call('SignUp', null, { body: '[1,2]' }), 'SerializationException');
  expectError(assert, await pool.call('AdminDeleteUser', {}), 'UnknownOperationException');
  const oversized = await pool.call('SignUp', { ClientId: pool.clientId, Username: 'x'.repeat(20000) });
  assert.equal(oversized.status, 413);
});

test('other paths and methods are not the pool\'s', async () => {
  const response = await fetch(pool.endpoint.replace(/\/$/, '/elsewhere'), { method: 'POST' });
  assert.equal(response.status, 404);
  await response.arrayBuffer();
});

test('sign-ups of one name at the same moment make one user', async () => {
  const answers = await Promise.all(Array.from({ length: 4 }, () => pool.signUp('Race@example.com')));
  assert.deepEqual(answers.map((answer) => answer.status).sort(), [200, 400, 400, 400]);
  for (const answer of answers.filter((a) => a.status === 400)) assert.equal(answer.body.__type, 'UsernameExistsException');
});

// SRP sign-in against the stand-in: tokens, the pool's errors, tampered or replayed proofs, lockout.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { N } from '../../userpool/srp.js';
import { expectError, startPool, strongPassword } from './poolHarness.js';

let pool;
before(async () => {
  pool = await startPool({ settings: { autoConfirm: true } });
});
after(() => pool.close());

const claimsOf = (jwt) => JSON.parse(Buffer.from(jwt.split('.')[1], 'base64url').toString('utf8'));

test('SRP sign-in answers tokens the marketplace accepts, for the user name in any case', async () => {
  const signedUp = await pool.signUp('ace@example.com');
  const answer = await pool.signIn('ACE@example.com');
  assert.equal(answer.status, 200, JSON.stringify(answer.body));
  const result = answer.body.AuthenticationResult;
  assert.equal(result.ExpiresIn, 3600);
  assert.equal(result.TokenType, 'Bearer');
  const verified = await pool.context.tokens.verifier.verify(result.AccessToken);
  assert.equal(verified.ok, true);
  assert.equal(verified.claims.sub, signedUp.body.UserSub);
  assert.equal(verified.claims.scope, 'aws.cognito.signin.user.admin');
  const id = claimsOf(result.IdToken);
  assert.equal(id.email, 'ace@example.com');
  assert.ok(Number.isInteger(id.exp) && Number.isInteger(id.iat));
});

test('a wrong password and an unknown user get the pool\'s errors', async () => {
  await pool.signUp('bee@example.com');
  expectError(assert, await pool.signIn('bee@example.com', 'Wrong1Password'), 'NotAuthorizedException', 'Incorrect username or password.');
  expectError(assert, await pool.signIn('nobody@example.com'), 'UserNotFoundException', 'User does not exist.');
});

const tamperings = [
  ['a changed signature', (r) => { r.PASSWORD_CLAIM_SIGNATURE = Buffer.alloc(32, 7).toString('base64'); }, 'NotAuthorizedException'],
  ['a secret block not made by the pool', (r) => { r.PASSWORD_CLAIM_SECRET_BLOCK = Buffer.alloc(80, 1).toString('base64'); }, 'NotAuthorizedException'],
  ['another user name', (r) => { r.USERNAME = 'someone-else'; }, 'NotAuthorizedException'],
  ['a zero-padded day', (r) => { r.TIMESTAMP = r.TIMESTAMP.replace(' 1 ', ' 01 '); }, 'NotAuthorizedException'],
  ['a wrong weekday', (r) => { r.TIMESTAMP = r.TIMESTAMP.replace(/^\w{3}/, (d) => (d === 'Mon' ? 'Tue' : 'Mon')); }, 'NotAuthorizedException'],
];
for (const [name, tamper, type] of tamperings) {
  test(`a proof with ${name} is refused`, async () => {
    await pool.signUp(`tamper-${type}-${name.length}@example.com`);
    expectError(assert, await pool.signIn(`tamper-${type}-${name.length}@example.com`, strongPassword, { tamper }), type);
  });
}

const failuresOf = async (email) =>
  (await pool.context.storage.read((tx) => tx.get('SELECT failed_attempts FROM userpool_users WHERE email = ?', [email]))).failed_attempts;

test('a TIMESTAMP not in the strict claim form fails the proof and counts as a failed attempt', async () => {
  const email = 'stamp@example.com';
  await pool.signUp(email);
  const malformed = [
    ['a zero-padded day', (t) => t.replace(' 1 ', ' 01 ')],
    ['a wrong weekday', (t) => t.replace(/^\w{3}/, (d) => (d === 'Mon' ? 'Tue' : 'Mon'))],
    ['a month in lower case', (t) => t.replace('Jun', 'jun')],
    ['another zone', (t) => t.replace('UTC', 'GMT')],
    ['an ISO date', () => new Date(pool.clock.now()).toISOString()],
  ];
  for (const [i, [what, change]] of malformed.entries()) {
    const answer = await pool.signIn(email, strongPassword, { tamper: (r) => { r.TIMESTAMP = change(r.TIMESTAMP); } });
    expectError(assert, answer, 'NotAuthorizedException', 'Incorrect username or password.');
    assert.equal(await failuresOf(email), i + 1, what);
    pool.clock.advance(pool.settings.lockoutMaxSeconds * 1000);
  }
  assert.equal((await pool.signIn(email)).status, 200);
  assert.equal(await failuresOf(email), 0);
});

test('a proof is accepted once: the same answer sent again is refused', async () => {
  await pool.signUp('replay@example.com');
  const first = await pool.signIn('replay@example.com');
  assert.equal(first.status, 200);
  const again = await pool.call('RespondToAuthChallenge', { ChallengeName: 'PASSWORD_VERIFIER', ClientId: pool.clientId, ChallengeResponses: first.responses });
  expectError(assert, again, 'NotAuthorizedException');
});

test('a challenge expires, and a timestamp far from the server clock is refused', async () => {
  await pool.signUp('slow@example.com');
  const late = await pool.signIn('slow@example.com', strongPassword, {
    tamper: () => pool.clock.advance(pool.settings.challengeSeconds * 1000 + 1),
  });
  expectError(assert, late, 'NotAuthorizedException');
  const skewed = await pool.signIn('slow@example.com', strongPassword, {
    tamper: (r) => { r.TIMESTAMP = 'Mon Jan 5 10:00:00 UTC 2026'; },
  });
  expectError(assert, skewed, 'InvalidParameterException');
});

test('an unusable SRP_A or another flow is refused before any work', async () => {
  await pool.signUp('bad-a@example.com');
  for (const SRP_A of ['0', N.toString(16), 'zz', 'f'.repeat(2000), 17]) {
    const answer = await pool.call('InitiateAuth', { AuthFlow: 'USER_SRP_AUTH', ClientId: pool.clientId, AuthParameters: { USERNAME: 'bad-a@example.com', SRP_A } });
    expectError(assert, answer, 'InvalidParameterException');
  }
  const password = await pool.call('InitiateAuth', { AuthFlow: 'USER_PASSWORD_AUTH', ClientId: pool.clientId, AuthParameters: { USERNAME: 'bad-a@example.com', PASSWORD: strongPassword } });
  expectError(assert, password, 'InvalidParameterException');
});

test('failed proofs lock the account from the fifth on, doubling up to the cap, and success clears it', async () => {
  const email = 'locked@example.com';
  await pool.signUp(email);
  for (let i = 0; i < 5; i++) expectError(assert, await pool.signIn(email, 'Wrong1Password'), 'NotAuthorizedException', 'Incorrect username or password.');
  expectError(assert, await pool.signIn(email), 'NotAuthorizedException', 'Password attempts exceeded');
  pool.clock.advance(1000);
  expectError(assert, await pool.signIn(email, 'Wrong1Password'), 'NotAuthorizedException', 'Incorrect username or password.');
  pool.clock.advance(1999);
  expectError(assert, await pool.signIn(email), 'NotAuthorizedException', 'Password attempts exceeded');
  pool.clock.advance(1);
  assert.equal((await pool.signIn(email)).status, 200);
  for (let i = 0; i < 5; i++) expectError(assert, await pool.signIn(email, 'Wrong1Password'), 'NotAuthorizedException', 'Incorrect username or password.');

  const row = await pool.context.storage.read((tx) => tx.get('SELECT sub FROM userpool_users WHERE email = ?', [email]));
  await pool.context.storage.transaction((tx) => tx.run('UPDATE userpool_users SET failed_attempts = 40 WHERE sub = ?', [row.sub]));
  pool.clock.advance(1000);
  await pool.signIn(email, 'Wrong1Password');
  const locked = await pool.context.storage.read((tx) => tx.get('SELECT locked_until FROM userpool_users WHERE sub = ?', [row.sub]));
  assert.equal(locked.locked_until - pool.clock.now(), pool.settings.lockoutMaxSeconds * 1000);
});

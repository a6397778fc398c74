// Password change with the access token, and the forgotten-password codes: use, expiry and limits.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { expectError, startPool, strongPassword } from './poolHarness.js';

let pool;
before(async () => {
  pool = await startPool({ settings: { autoConfirm: true } });
});
after(() => pool.close());

async function signedIn(email) {
  await pool.signUp(email);
  return (await pool.signIn(email)).body.AuthenticationResult.AccessToken;
}

const changePassword = (AccessToken, PreviousPassword, ProposedPassword) =>
  pool.call('ChangePassword', { AccessToken, PreviousPassword, ProposedPassword });

test('changing the password needs the current one and the policy, and replaces the verifier', async () => {
  const token = await signedIn('change@example.com');
  expectError(assert, await changePassword(token, 'Wrong1Password', 'NewPassw0rd'), 'NotAuthorizedException', 'Incorrect username or password.');
  expectError(assert, await changePassword(token, strongPassword, 'weak'), 'InvalidPasswordException');
  assert.equal((await changePassword(token, strongPassword, 'NewPassw0rd')).status, 200);
  expectError(assert, await pool.signIn('change@example.com'), 'NotAuthorizedException');
  assert.equal((await pool.signIn('change@example.com', 'NewPassw0rd')).status, 200);
});

test('a token that is not the pool\'s is refused', async () => {
  expectError(assert, await changePassword('not.a.token', strongPassword, 'NewPassw0rd'), 'NotAuthorizedException', 'Invalid Access Token');
  expectError(assert, await pool.call('GlobalSignOut', {}), 'InvalidParameterException', 'Missing required parameter AccessToken');
});

const forgot = (Username) => pool.call('ForgotPassword', { ClientId: pool.clientId, Username });
const confirm = (Username, ConfirmationCode, Password = 'Reset1Password') =>
  pool.call('ConfirmForgotPassword', { ClientId: pool.clientId, Username, ConfirmationCode, Password });
const otherThan = (code) => (code === '123456' ? '654321' : '123456');

test('a reset code from the mailbox sets a new password once; the address may be typed in any case', async () => {
  await pool.signUp('reset@example.com');
  const sent = await forgot('Reset@Example.com');
  assert.equal(sent.status, 200);
  assert.deepEqual(sent.body.CodeDeliveryDetails, { AttributeName: 'email', DeliveryMedium: 'EMAIL', Destination: 'r***@e***' });
  const code = await pool.lastCode('reset@example.com');
  expectError(assert, await confirm('reset@example.com', otherThan(code)), 'CodeMismatchException');
  expectError(assert, await confirm('reset@example.com', code, 'weak'), 'InvalidPasswordException');
  assert.equal((await confirm('reset@example.com', code)).status, 200);
  expectError(assert, await confirm('reset@example.com', code), 'CodeMismatchException');
  assert.equal((await pool.signIn('reset@example.com', 'Reset1Password')).status, 200);
  expectError(assert, await forgot('unknown@example.com'), 'UserNotFoundException', 'User does not exist.');
});

test('a reset code expires after an hour', async () => {
  await pool.signUp('expired@example.com');
  await forgot('expired@example.com');
  const code = await pool.lastCode('expired@example.com');
  pool.clock.advance(3600 * 1000);
  expectError(assert, await confirm('expired@example.com', code), 'ExpiredCodeException', 'Invalid code provided, please request a code again.');
});

test('guessing a code is limited, and so is asking for codes', async () => {
  await pool.signUp('guess@example.com');
  await forgot('guess@example.com');
  const code = await pool.lastCode('guess@example.com');
  for (let i = 1; i < pool.settings.codeAttempts; i++) expectError(assert, await confirm('guess@example.com', otherThan(code)), 'CodeMismatchException');
  expectError(assert, await confirm('guess@example.com', otherThan(code)), 'LimitExceededException');
  expectError(assert, await confirm('guess@example.com', code), 'CodeMismatchException');

  for (let i = 1; i < pool.settings.codesPerHour; i++) assert.equal((await forgot('guess@example.com')).status, 200);
  expectError(assert, await forgot('guess@example.com'), 'LimitExceededException', 'Attempt limit exceeded, please try after some time.');
  pool.clock.advance(3600 * 1000);
  assert.equal((await forgot('guess@example.com')).status, 200);
});

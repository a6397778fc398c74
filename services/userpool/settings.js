// Settings of the user pool stand-in (beside the common ones): the pool and app client it serves, the
// password policy, how long codes and challenges live, the lockout and the development conveniences.
export const userPoolSettings = {
  poolId: { env: 'SKYWARD_USERPOOL_POOL_ID', default: 'us-east-1_Local1' },
  clientId: { env: 'SKYWARD_USERPOOL_CLIENT_ID', default: 'skywardlocalclient00000001' },
  passwordMinLength: { env: 'SKYWARD_PASSWORD_MIN_LENGTH', type: 'integer', default: 8 },
  passwordRequireUppercase: { env: 'SKYWARD_PASSWORD_REQUIRE_UPPERCASE', type: 'boolean', default: true },
  passwordRequireLowercase: { env: 'SKYWARD_PASSWORD_REQUIRE_LOWERCASE', type: 'boolean', default: true },
  passwordRequireNumbers: { env: 'SKYWARD_PASSWORD_REQUIRE_NUMBERS', type: 'boolean', default: true },
  passwordRequireSymbols: { env: 'SKYWARD_PASSWORD_REQUIRE_SYMBOLS', type: 'boolean', default: false },
  autoConfirm: { env: 'SKYWARD_AUTO_CONFIRM', type: 'boolean', default: false },
  signUpCodeSeconds: { env: 'SKYWARD_SIGNUP_CODE_SECONDS', type: 'integer', default: 86400 },
  resetCodeSeconds: { env: 'SKYWARD_RESET_CODE_SECONDS', type: 'integer', default: 3600 },
  codeAttempts: { env: 'SKYWARD_CODE_ATTEMPTS', type: 'integer', default: 5 },
  codesPerHour: { env: 'SKYWARD_CODES_PER_HOUR', type: 'integer', default: 5 },
  challengeSeconds: { env: 'SKYWARD_CHALLENGE_SECONDS', type: 'integer', default: 300 },
  timestampSkewSeconds: { env: 'SKYWARD_TIMESTAMP_SKEW_SECONDS', type: 'integer', default: 300 },
  lockoutAfterFailures: { env: 'SKYWARD_LOCKOUT_AFTER_FAILURES', type: 'integer', default: 5 },
  lockoutMaxSeconds: { env: 'SKYWARD_LOCKOUT_MAX_SECONDS', type: 'integer', default: 900 },
  maxRequestBytes: { env: 'SKYWARD_USERPOOL_MAX_REQUEST_BYTES', type: 'integer', default: 16384 },
  mailboxSize: { env: 'SKYWARD_MAILBOX_SIZE', type: 'integer', default: 50 },
};

const poolIdPattern = /^[\w-]+_[0-9a-zA-Z]+$/;

export function checkUserPoolSettings(settings) {
  if (!poolIdPattern.test(settings.poolId) || settings.poolId.length > 55) {
    throw new Error('setting poolId must look like <region>_<name>');
  }
  if (!/^[0-9a-z]{1,128}$/.test(settings.clientId)) throw new Error('setting clientId must be letters and digits');
  if (settings.passwordMinLength < 6 || settings.passwordMinLength > 99) {
    throw new Error('setting passwordMinLength must be from 6 to 99');
  }
  for (const name of ['signUpCodeSeconds', 'resetCodeSeconds', 'challengeSeconds', 'codeAttempts', 'codesPerHour',
    'lockoutAfterFailures', 'lockoutMaxSeconds', 'maxRequestBytes', 'mailboxSize']) {
    if (!(settings[name] >= 1)) throw new Error(`setting ${name} must be positive`);
  }
  return settings;
}

export const poolNameOf = (poolId) => poolId.slice(poolId.indexOf('_') + 1);

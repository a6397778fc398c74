// Settings of the reward verification: the amount a completed rewarded view earns and the rate limit
// of rewards per player.
export const rewardSettings = {
  rewardAmount: { env: 'SKYWARD_REWARD_AMOUNT', type: 'number', default: 10 },
  rewardLimitCount: { env: 'SKYWARD_REWARD_LIMIT_COUNT', type: 'integer', default: 20 },
  rewardLimitWindowSeconds: { env: 'SKYWARD_REWARD_LIMIT_WINDOW_SECONDS', type: 'integer', default: 3600 },
};

export function checkRewardSettings(settings) {
  if (!(settings.rewardAmount > 0 && settings.rewardAmount <= 1_000_000)) {
    throw new Error('setting rewardAmount must be positive and at most one million');
  }
  if (settings.rewardLimitCount < 1 || settings.rewardLimitWindowSeconds < 1) {
    throw new Error('settings rewardLimitCount and rewardLimitWindowSeconds must be positive');
  }
  return settings;
}

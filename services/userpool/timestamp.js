// The claim TIMESTAMP: "Tue Jul 10 10:01:00 UTC 2018" (UTC, English names, day without a leading zero).
// Parsing is strict: the weekday must be the true one and the day must not be zero-padded, because the
// clients that sign it are strict too.
const weekdays = ['Sun', 'Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat'];
const months = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const pattern = /^([A-Z][a-z]{2}) ([A-Z][a-z]{2}) ([1-9]\d?) (\d{2}):(\d{2}):(\d{2}) UTC (\d{4})$/;

export function formatTimestamp(ms) {
  const date = new Date(ms);
  const pad = (n) => String(n).padStart(2, '0');
  return (
    `${weekdays[date.getUTCDay()]} ${months[date.getUTCMonth()]} ${date.getUTCDate()} ` +
    `${pad(date.getUTCHours())}:${pad(date.getUTCMinutes())}:${pad(date.getUTCSeconds())} UTC ${date.getUTCFullYear()}`
  );
}

// Milliseconds since the epoch, or null when the text is not a timestamp of exactly this form.
export function parseTimestamp(text) {
  const match = typeof text === 'string' ? pattern.exec(text) : null;
  if (!match) return null;
  const month = months.indexOf(match[2]);
  if (month < 0) return null;
  const ms = Date.UTC(Number(match[7]), month, Number(match[3]), Number(match[4]), Number(match[5]), Number(match[6]));
  return formatTimestamp(ms) === text ? ms : null;
}

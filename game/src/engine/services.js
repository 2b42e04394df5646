// Services of other scripts: present only once their script has loaded.
export const has = (name) => typeof window[name] === 'object' && window[name] !== null;
export const call = (name, fn, ...args) => {
  const s = window[name];
  if (s && typeof s[fn] === 'function') return s[fn](...args);
  return undefined;
};

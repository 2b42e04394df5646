// Whether a record has a field of its own (not one from its prototype); false for no record.
export const hasOwn = (o, k) => o != null && Object.prototype.hasOwnProperty.call(o, k);

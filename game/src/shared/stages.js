// The stage table of the stages script, read safely: an empty list while it is missing or malformed.
export const stageList = () => (typeof window !== 'undefined' && Array.isArray(window.STAGES) ? window.STAGES : []);
export const stageById = (id) => stageList().find((s) => s && s.id === id) || null;

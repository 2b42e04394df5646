// The frame: canvas, fixed sizes and timings, pictures and frames by name, small maths.
import { has } from '../../shared/services.js';

export const W = 960, H = 540;

export const $ = (id) => document.getElementById(id);
export const cv = $('c');
export const ctx = cv.getContext('2d');
ctx.imageSmoothingEnabled = false;

export const IMG = {};
export const ATL = [];
export const FR = (has('ATLAS') && ATLAS.frames) || {};

export const rnd = (a, b) => a + Math.random() * (b - a);
export const rint = (a, b) => Math.floor(rnd(a, b + 1));
export const clamp = (v, a, b) => (v < a ? a : v > b ? b : v);
export const sign = (v) => (v < 0 ? -1 : 1);

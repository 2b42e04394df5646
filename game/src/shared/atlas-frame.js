// The atlas frame record: a frame is an array of numbers, read by these positions only.
export const F_SHEET = 0;                 // index into ATL
export const F_X = 1, F_Y = 2;            // left, top in the sheet (sheet pixels)
export const F_W = 3, F_H = 4;            // size in the sheet (sheet pixels)
export const F_SCALE = 5;                 // drawn pixels per sheet pixel
export const F_OX = 6, F_OY = 7;          // top-left corner from the anchor (drawn pixels)
export const F_FEET = 8, F_FEET_HALF = 9; // centre of the feet from the anchor, half their width
export const F_EYE_X = 10, F_EYE_Y = 11;  // the point between the eyes (eye frames only)
export const F_EYES_LEN = 12;             // frames with eyes have this many numbers

// Markup helpers the screens share.
export const btn = (id, text, cls) => '<div class="btn' + (cls ? ' ' + cls : '') + '" id="' + id + '" role="button">' + text + '</div>';
export const stageWord = (i) => 'STAGE ' + ((i | 0) + 1);

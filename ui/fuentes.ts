// The two faces of the till, each weight in its latin, latin-ext and
// vietnamese subsets (WOFF2, then WOFF) with their character ranges, so a
// Spanish page fetches only the latin files.
import '@fontsource/archivo/400.css';
import '@fontsource/archivo/500.css';
import '@fontsource/archivo/600.css';
import '@fontsource/archivo/700.css';
import '@fontsource/chivo-mono/400.css';
import '@fontsource/chivo-mono/500.css';
import '@fontsource/chivo-mono/700.css';

// Presses the left button at a point of the screen with mutter's virtual pointer.
// Usage: gjs -m click.js X Y
import {press} from './pointer.js';

press(Number(ARGV[0]), Number(ARGV[1]));

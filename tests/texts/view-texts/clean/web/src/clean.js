// Keys, colours and the catalogue's names only.
import { T, fill } from './texts.js';

export function keys(event, button) {
  if (event.key === 'Enter' || event.key === ' ' || event.key === 'ContextMenu') return;
  button.textContent = fill(T.HeightReadout, '1,0');
  button.style.color = '#fff';
}

// The bounce log's table, kept in step with the model's rows without building it anew: a
// reader in the table (its focus there) follows the rows it is reading, so rows that did not
// change are left as they are, new rows are appended and only changed cells are written; and
// while the focus is inside the table nothing changes at all, until it leaves. The headings
// and the cells' texts are the model's (presentation's BounceLogHeadings and BounceLogCells),
// the same the window's table shows.

export class BounceLogTable {
  // body: the table's <tbody>; region: the element around the table that takes the focus;
  // head: the element over the table that shows h₀ and k (rows.head), if any.
  constructor(body, region, head = null) {
    this.body = body;
    this.head = head;
    this.region = region;
    this.shown = []; // the rows' cells as shown
    this.headings = null; // the column headings as shown
    this.pending = null;
    region.addEventListener('focusout', (event) => {
      if (this.pending && !region.contains(event.relatedTarget)) {
        const rows = this.pending;
        this.pending = null;
        this.update(rows);
      }
    });
  }

  // rows: arrays of cell texts, the model's rows in order, with the column headings as
  // rows.headings and the head's text as rows.head (program.bounceRows()).
  update(rows) {
    if (rows.headings) this.showHeadings(rows.headings);
    if (this.head && rows.head !== undefined && this.head.textContent !== rows.head) {
      this.head.textContent = rows.head;
    }
    if (this.region.contains(document.activeElement)) {
      this.pending = rows;
      return;
    }
    this.pending = null;
    const shown = this.shown;
    // Fewer rows (the recording cleared) or an earlier row changed past its last: start over.
    if (rows.length < shown.length) {
      this.body.replaceChildren();
      this.shown = [];
    }
    const trs = this.body.rows;
    rows.forEach((cells, i) => {
      const old = this.shown[i];
      if (!old) {
        const tr = document.createElement('tr');
        for (const cell of cells) {
          const td = document.createElement('td');
          td.textContent = cell;
          tr.append(td);
        }
        this.body.append(tr);
        this.shown[i] = [...cells];
        return;
      }
      cells.forEach((cell, j) => {
        if (old[j] !== cell) {
          trs[i].cells[j].textContent = cell;
          old[j] = cell;
        }
      });
    });
  }

  // The headings row over the table, written when the texts differ from those shown.
  showHeadings(headings) {
    if (this.headings && this.headings.join('\n') === headings.join('\n')) return;
    const table = this.body.closest('table');
    const head = table.tHead ?? table.createTHead();
    const row = document.createElement('tr');
    for (const heading of headings) {
      const th = document.createElement('th');
      th.scope = 'col';
      th.textContent = heading;
      row.append(th);
    }
    head.replaceChildren(row);
    this.headings = [...headings];
  }
}

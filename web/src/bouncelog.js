// The bounce log's table, kept in step with the model's rows without building it anew: a
// reader in the table (its focus there) follows the rows it is reading, so rows that did not
// change are left as they are, new rows are appended and only changed cells are written; and
// while the focus is inside the table nothing changes at all, until it leaves.

export class BounceLogTable {
  // body: the table's <tbody>; region: the element around the table that takes the focus.
  constructor(body, region) {
    this.body = body;
    this.region = region;
    this.shown = []; // the rows' cells as shown
    this.pending = null;
    region.addEventListener('focusout', (event) => {
      if (this.pending && !region.contains(event.relatedTarget)) {
        const rows = this.pending;
        this.pending = null;
        this.update(rows);
      }
    });
  }

  // rows: arrays of cell texts, the model's rows in order.
  update(rows) {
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
}

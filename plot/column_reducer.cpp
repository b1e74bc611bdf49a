// Keeping per pixel column only the vertices that change the drawing.
#include "plot/column_reducer.hpp"

#include <utility>

namespace plot {

namespace {

void push_distinct(Polyline& line, Point p) {
  // A column holding one vertex has it as first, low, high and last, so this keeps a single copy.
  if (!line.empty() && line.back().x == p.x && line.back().y == p.y) return;
  line.push_back(p);
}

}  // namespace

void ColumnReducer::add(Point p) {
  double column = std::floor(p.x / width_);
  if (pending_ && column == column_) {
    ++count_;
    if (p.y < low_.y) {
      low_ = p;
      low_at_ = count_;
    }
    if (p.y > high_.y) {
      high_ = p;
      high_at_ = count_;
    }
    last_ = p;
    return;
  }
  // The finished column must be written out before its four kept points are overwritten below.
  flush();
  // Opening a piece only when a vertex arrives means repeated breaks leave no empty polylines.
  if (!open_) {
    pieces_.emplace_back();
    open_ = true;
  }
  pending_ = true;
  column_ = column;
  first_ = low_ = high_ = last_ = p;
  count_ = low_at_ = high_at_ = 0;
}

void ColumnReducer::flush() {
  if (!pending_) return;
  Polyline& line = pieces_.back();
  push_distinct(line, first_);
  // Arrival order decides: y values 5, 9, 2, 4 give high_at_ 1 and low_at_ 2, so the high goes
  // first.
  if (low_at_ <= high_at_) {
    push_distinct(line, low_);
    push_distinct(line, high_);
  } else {
    push_distinct(line, high_);
    push_distinct(line, low_);
  }
  push_distinct(line, last_);
  pending_ = false;
}

void ColumnReducer::break_line() {
  flush();
  open_ = false;
}

std::vector<Polyline> ColumnReducer::take() {
  break_line();
  std::vector<Polyline> out = std::move(pieces_);
  // A moved-from vector has unspecified contents; clearing it makes the reducer reusable.
  pieces_.clear();
  return out;
}

}  // namespace plot

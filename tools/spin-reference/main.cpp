// The least a Qt program can do to show two spinners: a small window whose two 12 x 12 squares
// change colour eight times a second, each repainted alone. The footprint script measures it
// beside the strip, as the cost that showing two spinners cannot go below.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <array>

namespace {

class Squares final : public QWidget {
 public:
  Squares() {
    setFixedSize(120, 22);
    connect(&timer_, &QTimer::timeout, this, [this] {
      step_ = (step_ + 1) % 8;
      for (const QRect& square : kSquares) update(square);
    });
    timer_.start(125);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    for (const QRect& square : kSquares) {
      painter.fillRect(square, QColor::fromHsv(45 * step_, 200, 220));
    }
  }

 private:
  static constexpr std::array<QRect, 2> kSquares{QRect(5, 5, 12, 12), QRect(65, 5, 12, 12)};
  QTimer timer_;
  int step_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Squares squares;
  squares.show();
  return QApplication::exec();
}

// Building cells into the same lists allocates only what the lists need: once they have grown,
// nothing at all. The display rebuilds every cell on each render.

#include "display/CellGeometry.h"

#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

namespace {
std::atomic<long> g_allocations{0};
} // namespace

// Counts every allocation of the program; the tests read the count around the calls they measure.
void *operator new(std::size_t size)
{
    ++g_allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

class TestCellAllocation : public QObject
{
    Q_OBJECT

private slots:
    void firstCell_allocatesOncePerList_data();
    void firstCell_allocatesOncePerList();
    void grownLists_allocateNothing_data();
    void grownLists_allocateNothing();

private:
    static void addKindRows();
};

namespace {

CellParams params(TQvIndicatorKind kind)
{
    CellParams p;
    p.kind = kind;
    return p;
}

const TRect kCell{0, 0, 35, 51};

} // namespace

void TestCellAllocation::addKindRows()
{
    QTest::addColumn<TQvIndicatorKind>("kind");
    QTest::newRow("ik7segment") << ik7segment;
    QTest::newRow("ik9segment") << ik9segment;
    QTest::newRow("ik5x7matrix") << ik5x7matrix;
}

void TestCellAllocation::firstCell_allocatesOncePerList_data()
{
    addKindRows();
}

void TestCellAllocation::firstCell_allocatesOncePerList()
{
    QFETCH(TQvIndicatorKind, kind);
    PolygonLists out;
    const long before = g_allocations;
    BuildCell(params(kind), kCell, u'4', false, out); // some elements lit, some not
    const long allocations = g_allocations - before;

    QCOMPARE(allocations, 4L);
    QCOMPARE(out.BlackPolyPoly.capacity(), out.BlackPolyPoly.size());
    QCOMPARE(out.GrayPOlyPoly.capacity(), out.GrayPOlyPoly.size());
    QCOMPARE(out.blackVertex.capacity(), out.blackVertex.size());
    QCOMPARE(out.grayVertex.capacity(), out.grayVertex.size());
}

void TestCellAllocation::grownLists_allocateNothing_data()
{
    addKindRows();
}

void TestCellAllocation::grownLists_allocateNothing()
{
    QFETCH(TQvIndicatorKind, kind);
    PolygonLists out;
    const auto buildAll = [&] {
        for (char16_t c = 0x20; c <= 0x7F; ++c) {
            for (bool point : {false, true})
                BuildCell(params(kind), TRect{c, 3, c + 35, 54}, c, point, out);
        }
    };
    buildAll(); // grows the lists to the most lit and the most unlit elements of any character

    const long before = g_allocations;
    buildAll();
    const long allocations = g_allocations - before;
    QCOMPARE(allocations, 0L);
}

QTEST_GUILESS_MAIN(TestCellAllocation)
#include "tst_cellallocation.moc"

// What draws a page reads the job and the page's context and never writes either:
// every renderer, and every routine the job calls to draw a page, takes each of them
// as a const reference. Only the job's own steps set them: the job's set-up and
// layout (print/PrintJob.cpp), the logo (its box) and the column pass (the columns'
// places and the log area), before the routines that draw with them run. A drawing
// routine that takes the job or the context to change it, or by pointer, makes this
// file fail to compile.
#include "print/ColumnPass.h"
#include "print/KeyBlock.h"
#include "print/KeyPage.h"
#include "print/LegendTables.h"
#include "print/PageDecorations.h"
#include "print/PageFrame.h"
#include "render/ColumnHeadings.h"
#include "render/DescriptionColumn.h"
#include "render/FillPrimitives.h"
#include "render/HeaderSlot.h"
#include "render/ImagesColumn.h"
#include "render/LogMarks.h"
#include "render/MaterialFill.h"
#include "render/PageContext.h"
#include "render/Primitives.h"
#include "render/PrintJobState.h"
#include "render/SamplerSymbols.h"
#include "render/SamplesColumn.h"
#include "render/WellColumn.h"
#include "render/WellDiagram.h"

#include <type_traits>

namespace {

using namespace stratik;

// T names the job's state or the page's context, however it is passed.
template <class T>
constexpr bool isJobOrPage = std::is_same_v<std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<T>>>,
                                            PrintJobState> ||
                             std::is_same_v<std::remove_cvref_t<std::remove_pointer_t<std::remove_cvref_t<T>>>,
                                            PageContext>;

// T is a parameter that can only read them: a const reference (or not the job nor the page).
template <class T>
constexpr bool readOnly =
    !isJobOrPage<T> || (std::is_lvalue_reference_v<T> && std::is_const_v<std::remove_reference_t<T>>);

template <class F>
struct Reads;
template <class R, class... Parameters>
struct Reads<R (*)(Parameters...)> {
    // Every parameter naming the job or the page is a const reference...
    static constexpr bool onlyReads = (readOnly<Parameters> && ...);
    // ... and the routine takes at least one of them.
    static constexpr bool takesJobOrPage = (isJobOrPage<Parameters> || ...);
};

template <auto routine>
constexpr bool drawsReadOnly = Reads<decltype(routine)>::onlyReads && Reads<decltype(routine)>::takesJobOrPage;

// The traits catch what they are for.
void writesTheJob(draw::DrawingSurface&, PrintJobState&) {}
void writesThePage(draw::DrawingSurface&, const PrintJobState&, PageContext&) {}
void pointsAtThePage(draw::DrawingSurface&, const PageContext*) {}
void readsBoth(draw::DrawingSurface&, const PrintJobState&, const PageContext&, int) {}
static_assert(!drawsReadOnly<&writesTheJob>);
static_assert(!drawsReadOnly<&writesThePage>);
static_assert(!drawsReadOnly<&pointsAtThePage>);
static_assert(drawsReadOnly<&readsBoth>);

// The log's columns.
static_assert(drawsReadOnly<&drawColumnFrame>);
static_assert(drawsReadOnly<&drawDescriptionColumn>);
static_assert(drawsReadOnly<&drawSamplesColumn>);
static_assert(drawsReadOnly<&drawWellColumn>);
static_assert(drawsReadOnly<&drawImagesColumn>);
static_assert(drawsReadOnly<&printColumns>);
// What they draw with.
static_assert(drawsReadOnly<&HatchBox>);
static_assert(drawsReadOnly<&drawCircleFill>);
static_assert(drawsReadOnly<&drawWellConstruction>);
static_assert(drawsReadOnly<&drawScaleTicks>);
static_assert(drawsReadOnly<&drawSamplerSymbol>);
static_assert(drawsReadOnly<&drawSamplerFigure>);
static_assert(drawsReadOnly<&drawBulkSymbol>);
static_assert(drawsReadOnly<&printRotatedText>);
static_assert(drawsReadOnly<&printMarkedText>);
static_assert(drawsReadOnly<&drawRoundBox>);
static_assert(drawsReadOnly<&printPlacedSlot>);
// The page's frame, header, decorations, key and legends.
static_assert(drawsReadOnly<&printfooter>);
static_assert(drawsReadOnly<&printfigure>);
static_assert(drawsReadOnly<&printsheet>);
static_assert(drawsReadOnly<&printPageBoxes>);
static_assert(drawsReadOnly<&printKeyBlocks>);
static_assert(drawsReadOnly<&printKeyBlock>);
static_assert(drawsReadOnly<&printPageLegends>);
static_assert(drawsReadOnly<&drawTextTable>);
static_assert(drawsReadOnly<&drawSymbolTable>);

} // namespace

// What draws a page reads the job and never writes it: every renderer, and every
// routine the job calls to draw a page apart from the column pass and the logo
// (which set the page's log area and logo box), takes the job's state as const. A
// drawing routine that takes the job to change it makes this file fail to compile.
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
#include "render/Primitives.h"
#include "render/PrintJobState.h"
#include "render/SamplerSymbols.h"
#include "render/SamplesColumn.h"
#include "render/WellColumn.h"
#include "render/WellDiagram.h"

#include <type_traits>

namespace {

// The job a drawing routine takes: its parameter after the surface.
template <class F>
struct JobParameter;
template <class R, class Surface, class Job, class... Rest>
struct JobParameter<R (*)(Surface, Job, Rest...)> {
    using type = Job;
};

template <auto routine>
constexpr bool readsTheJob = std::is_same_v<typename JobParameter<decltype(routine)>::type,
                                             const stratik::PrintJobState&>;

using namespace stratik;

// The log's columns.
static_assert(readsTheJob<&drawColumnFrame>);
static_assert(readsTheJob<&drawDescriptionColumn>);
static_assert(readsTheJob<&drawSamplesColumn>);
static_assert(readsTheJob<&drawWellColumn>);
static_assert(readsTheJob<&drawImagesColumn>);
// What they draw with.
static_assert(readsTheJob<&HatchBox>);
static_assert(readsTheJob<&drawCircleFill>);
static_assert(readsTheJob<&drawWellConstruction>);
static_assert(readsTheJob<&drawScaleLine>);
static_assert(readsTheJob<&drawScaleTicks>);
static_assert(readsTheJob<&drawSamplerSymbol>);
static_assert(readsTheJob<&drawSamplerFigure>);
static_assert(readsTheJob<&drawBulkSymbol>);
static_assert(readsTheJob<&printRotatedText>);
static_assert(readsTheJob<&printMarkedText>);
static_assert(readsTheJob<&drawRoundBox>);
static_assert(readsTheJob<&printPlacedSlot>);
// The page's frame, header, decorations, key and legends.
static_assert(readsTheJob<&printfooter>);
static_assert(readsTheJob<&printfigure>);
static_assert(readsTheJob<&printsheet>);
static_assert(readsTheJob<&printPageBoxes>);
static_assert(readsTheJob<&printKeyBlocks>);
static_assert(readsTheJob<&printKeyBlock>);
static_assert(readsTheJob<&printPageLegends>);
static_assert(readsTheJob<&drawTextTable>);
static_assert(readsTheJob<&drawSymbolTable>);

} // namespace

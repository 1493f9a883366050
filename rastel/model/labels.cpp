// Label groups: members (vertices, faces, billboards) grouped by label 0..255,
// in the order of their Java arrays within a label, for the animation steps.
#include <algorithm>

#include "rastel/model/model.h"
#include "rastel/model/modelbuild.h"
#include "rastel/util/memorymanager/memorymanager.h"

namespace rastel {

labelgroup labelgroup::build(int32_t n, const int32_t* counts, memorymanager& manager) {
    labelgroup group;
    group.ranges = manager.allocatearray<sizeof(range), 4>(n);
    int32_t start = 0;
    for (int32_t k = 0; k < n; ++k) {
        group.ranges.as<range>()[k] = {start, counts[k]};
        start += counts[k];
    }
    group.indices = manager.allocatearray<2, 2>(start);
    return group;
}

namespace {

// Member i has label labelof(i) (negative: none) and is stored as memberof(i)
// (negative: not a member). Labels were checked to be at most 255.
template <class Labelof, class Memberof>
void buildgroup(labelgroup& group, memorymanager& manager, int32_t n, Labelof labelof, Memberof memberof) {
    int32_t counts[maximumlabel + 1] = {};
    int32_t greatest = 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t label = labelof(i);
        if (label < 0 || memberof(i) < 0) continue;
        ++counts[label];
        greatest = std::max(greatest, label);
    }
    group = labelgroup::build(greatest + 1, counts, manager);
    std::fill(std::begin(counts), std::end(counts), 0);
    const labelgroup::range* ranges = group.rangedata();
    uint16_t* members = group.memberdata();
    for (int32_t i = 0; i < n; ++i) {
        int32_t label = labelof(i);
        int32_t member = memberof(i);
        if (label < 0 || member < 0) continue;
        members[ranges[label].start + counts[label]++] = static_cast<uint16_t>(member);
    }
}

}  // namespace

void model::buildvertexlabels(const modelinput& input) {
    const inputarray<int32_t>& labels = input.vertexlabels;
    if (!labels.given || labels.length == 0) return;
    buildgroup(vertexlabels, *manager, vertexcount, [&](int32_t i) { return labels[i]; },
               [](int32_t i) { return i; });
}

void model::buildfacelabels(const modelinput& input, const faceorder& order) {
    const inputarray<int32_t>& labels = input.facelabels;
    if (!labels.given || labels.length == 0) return;
    // Labels beyond the Java faces have no face.
    int32_t n = std::min(labels.length, input.facecount);
    buildgroup(facelabels, *manager, n, [&](int32_t i) { return labels[i]; },
               [&](int32_t i) { return order.map[size_t(i)]; });
}

void model::buildbillboardlabels(const modelinput& input) {
    const inputarray<int32_t>& records = input.billboards;
    if (!records.given || records.length == 0) return;
    int32_t b = billboardsin(records.length);
    int32_t first = records.length - b;  // the labels follow the records
    buildgroup(billboardlabels, *manager, b, [&](int32_t k) { return records[first + k]; },
               [](int32_t k) { return k; });
}

}  // namespace rastel

set(BenchStake_LIBS trelgeometry)
set(BenchPick_LIBS vorm Qt5::Widgets)
set(BenchFilters_LIBS TrelBaseInteraction roadmodel roadui)
set(BenchPickCycle_LIBS vorm Qt5::Core)

set(BenchStake_LIBS trelgeometry)

# Labels the discovered tests of the 65,535-subfolder suite slow, after discovery has added
# them.
set_tests_properties(SummarySlowTest.SixtyFiveThousandFiveHundredThirtyFiveSubfolders
    PROPERTIES LABELS slow TIMEOUT 900)

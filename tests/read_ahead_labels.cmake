# Labels the discovered tests of the suites that the ThreadSanitizer build runs "threads", after
# discovery has added them.
foreach(suite test_find test_walker test_hostile_scan test_summary_dialog test_read_ahead)
    foreach(list ${suite}_TESTS ${suite}_workers_TESTS)
        if(${list})
            set_tests_properties(${${list}} PROPERTIES LABELS threads)
        endif()
    endforeach()
endforeach()
